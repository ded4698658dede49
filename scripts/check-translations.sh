#!/usr/bin/env bash
# Checks the English catalogue against the sources: lupdate is run over src/
# into a copy of translations/tarvo_en.ts, which must then hold no unfinished,
# vanished or obsolete message; and every Chinese string literal of src/ must
# go through translation (scripts/untranslated-literals.py).
# With --update the catalogue itself is updated (new texts come in
# unfinished, to be translated; texts gone are dropped).
set -euo pipefail
cd "$(dirname "$0")/.."

LUPDATE=${LUPDATE:-}
if [[ -z $LUPDATE ]]; then
    for candidate in lupdate /usr/lib/qt6/bin/lupdate; do
        if command -v "$candidate" >/dev/null; then LUPDATE=$candidate; break; fi
    done
fi
if [[ -z $LUPDATE ]]; then
    echo "check-translations.sh: lupdate not found (Debian: apt-get install qt6-l10n-tools)" >&2
    exit 2
fi

# Line numbers are left out of the catalogue so that moving code leaves it alone.
# Sentence (src/texts/Sentence.h) and CliText (src/cli/CliTexts.h) are
# QCoreApplication::translate by other names.
run_lupdate() {
    "$LUPDATE" -silent -locations none -no-ui-lines -source-language zh_CN -target-language en \
        -tr-function-alias translate+=Sentence,translate+=CliText \
        src "$@"
}

if [[ ${1:-} == --update ]]; then
    run_lupdate -no-obsolete -ts translations/tarvo_en.ts
    exit 0
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp translations/tarvo_en.ts "$scratch/tarvo_en.ts"
run_lupdate -ts "$scratch/tarvo_en.ts"

status=0
for kind in unfinished vanished obsolete; do
    count=$(grep -c "type=\"$kind\"" "$scratch/tarvo_en.ts" || true)
    if ((count)); then
        echo "tarvo_en.ts: $count $kind message(s):"
        grep -B2 "type=\"$kind\"" "$scratch/tarvo_en.ts" | grep '<source>' | sed 's/^ */  /' | head -40
        status=1
    fi
done
if ! cmp -s translations/tarvo_en.ts "$scratch/tarvo_en.ts"; then
    echo "tarvo_en.ts is not as lupdate leaves it (run scripts/check-translations.sh --update):"
    diff translations/tarvo_en.ts "$scratch/tarvo_en.ts" | head -20
    status=1
fi
python3 scripts/untranslated-literals.py "$scratch/tarvo_en.ts" src || status=1
if ((status == 0)); then echo "translations: complete"; fi
exit $status
