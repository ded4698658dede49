#!/usr/bin/env bash
# Formats the C++ sources of src/, tools/, tests/, bench/ and fuzz/ with the
# checked-in .clang-format. With --check nothing is changed: the files that
# would change are listed and the exit status is 1.
set -euo pipefail
cd "$(dirname "$0")/.."

check=0
case "${1:-}" in
    --check) check=1 ;;
    "") ;;
    *) echo "usage: scripts/format.sh [--check]" >&2; exit 2 ;;
esac

FORMAT=${CLANG_FORMAT:-clang-format}
if ! command -v "$FORMAT" >/dev/null; then
    echo "format.sh: $FORMAT not found (Debian: apt-get install clang-format)" >&2
    exit 2
fi

mapfile -d '' files < <(find src tools tests bench fuzz -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
if ((check)); then
    bad=()
    for f in "${files[@]}"; do
        if ! "$FORMAT" --style=file --dry-run --Werror "$f" >/dev/null 2>&1; then bad+=("$f"); fi
    done
    if ((${#bad[@]})); then
        printf 'not formatted: %s\n' "${bad[@]}"
        echo "format.sh: ${#bad[@]} of ${#files[@]} files need scripts/format.sh" >&2
        exit 1
    fi
    echo "format.sh: all ${#files[@]} files formatted"
else
    "$FORMAT" --style=file -i "${files[@]}"
fi
