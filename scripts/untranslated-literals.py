#!/usr/bin/env python3
"""Lists Chinese string literals of the C++ sources that do not go through
translation: every literal holding Chinese must be (a piece of) the source
text of a message in the catalogue lupdate extracted, i.e. written inside
tr(), QCoreApplication::translate() or QT_TRANSLATE_NOOP(). Comments are not
code and are skipped.

Usage: untranslated-literals.py CATALOGUE.ts SOURCE_DIR
Exit status 1 when such a literal is found.
"""
import pathlib
import re
import sys
import xml.etree.ElementTree as ElementTree

# Where Chinese literals are allowed without a catalogue message, and why.
EXEMPT_DIRS = {
    # The parameter catalogues' names: data with an English table of their
    # own beside them (EnglishCatalogue.cpp), checked complete by a test.
    "paramdb",
}
EXEMPT_LITERALS = {
    # The language choice reads the same in both languages, so that a user
    # who cannot read the language shown still finds it.
    "语言 / Language：  ",
    "中文",
    # Compared with the catalogue's own (Chinese) page name, never shown: the
    # backup page is known by its source name whatever the language.
    "备份",
    # What restore's question takes as yes in either language, whatever the
    # language in force: read from the keyboard, never shown.
    "是", "是的", "好", "对", "确定", "确认",
}

CHINESE = re.compile("[\u3000-\u303f\u4e00-\u9fff\uff00-\uffef]")


def literals(text):
    """Yields (line, literal) for each string literal outside comments."""
    i, line, n = 0, 1, len(text)
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
        elif text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            line += text.count("\n", i, end)
            i = end
        elif c == "'" and not (i > 0 and (text[i - 1].isalnum())):
            # A character literal (a digit separator follows a digit).
            j = i + 1
            while j < n and text[j] != "'":
                j += 2 if text[j] == "\\" else 1
            i = j + 1
        elif c == '"':
            j = i + 1
            while j < n and text[j] != '"':
                j += 2 if text[j] == "\\" else 1
            yield line, text[i + 1:j]
            line += text.count("\n", i, j)
            i = j + 1
        else:
            i += 1


def unescape(literal):
    return (literal.replace('\\"', '"').replace("\\n", "\n").replace("\\t", "\t")
            .replace("\\\\", "\\"))


def main():
    catalogue, root = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    sources = [m.findtext("source") or "" for m in ElementTree.parse(catalogue).iter("message")]
    everything = "\x00".join(sources)
    found = 0
    for path in sorted(root.rglob("*")):
        relative = path.relative_to(root)
        if path.suffix not in (".cpp", ".h") or EXEMPT_DIRS & set(relative.parts):
            continue
        for line, literal in literals(path.read_text(encoding="utf-8")):
            text = unescape(literal)
            if not CHINESE.search(text) or text in EXEMPT_LITERALS or text in everything:
                continue
            print(f"{path}:{line}: not translated: \"{literal}\"")
            found += 1
    if found:
        print(f"untranslated-literals: {found} Chinese literal(s) outside tr()/translate()")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
