#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop finds
# there: programs, menu entry, icon, AppStream file and manual pages, each
# valid by the distribution's own validators where they are installed; then
# runs the installed program to see that it takes its settings from the
# user's configuration folder and not from its binary folder.
# Usage: install_test.sh BUILD_DIR DESKTOP_ID HAS_CLI(0|1)
set -euo pipefail
build=$1 id=$2 hasCli=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

programs=(tarvo-max tarvo-sim)
[[ $hasCli == 1 ]] && programs+=(tarvo-cli)
for p in "${programs[@]}"; do
    [[ -x $prefix/bin/$p ]] || fail "bin/$p missing or not executable"
    [[ -f $prefix/share/man/man1/$p.1 ]] || fail "manual page $p.1 missing"
done
desktop=$prefix/share/applications/$id.desktop
icon=$prefix/share/icons/hicolor/scalable/apps/$id.svg
metainfo=$prefix/share/metainfo/$id.metainfo.xml
for f in "$desktop" "$icon" "$metainfo"; do [[ -f $f ]] || fail "${f#$prefix/} missing"; done
# The English catalogue, where the programs look for it beside their bin/.
[[ -s $prefix/share/tarvo-max/translations/tarvo_en.qm ]] || fail "tarvo_en.qm missing"

# The menu entry starts the installed program and names the installed icon.
grep -qx 'Exec=tarvo-max' "$desktop" || fail "Exec is not tarvo-max"
grep -qx "Icon=$id" "$desktop" || fail "Icon is not $id"
grep -qx 'Categories=Utility;Electronics;' "$desktop" || fail "categories"
grep -q '^Name\[zh_CN\]=' "$desktop" || fail "no Chinese name"
grep -q '<svg' "$icon" || fail "icon is not SVG"
if command -v desktop-file-validate >/dev/null; then
    out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
    [[ -z $out ]] || fail "desktop-file-validate: $out"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$metainfo" >/dev/null || {
        appstreamcli validate --no-net "$metainfo"; fail "appstreamcli validate"; }
fi
# Manual pages render without complaints from groff.
if command -v groff >/dev/null; then
    for p in "${programs[@]}"; do
        warnings=$(groff -k -man -Tutf8 -ww "$prefix/share/man/man1/$p.1" 2>&1 >/dev/null)
        [[ -z $warnings ]] || fail "$p.1: $warnings"
    done
fi
grep -q -- '--exception-rate' "$prefix/share/man/man1/tarvo-sim.1" || fail "tarvo-sim.1 lacks options"

# The installed programs run from the prefix; the window program answers
# without a display and, being installed, keeps its settings in the user's
# configuration folder.
# Outputs are taken whole before they are searched: with pipefail, grep -q
# leaving at the first match would fail the pipeline by the writer's SIGPIPE.
version=$(env -i PATH="$PATH" HOME="$prefix/home" "$prefix/bin/tarvo-max" --version)
grep -qx 'tarvo-max 1.0' <<<"$version" || fail "installed tarvo-max --version: $version"
help=$(env -i PATH="$PATH" HOME="$prefix/home" XDG_CONFIG_HOME="$prefix/xdg" "$prefix/bin/tarvo-max" --help)
grep -qF "$prefix/xdg/tarvo-max/tarvo-max.ini" <<<"$help" || fail "installed copy's settings: $help"
simHelp=$(env -i PATH="$PATH" "$prefix/bin/tarvo-sim" --help)
grep -q '^Usage: tarvo-sim' <<<"$simHelp" || fail "installed tarvo-sim --help"
echo "installed and checked: ${programs[*]}, $id.desktop, $id.svg, $id.metainfo.xml"
