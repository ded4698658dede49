#!/usr/bin/env bash
# Builds the Debian package from the build tree and inspects it with
# dpkg-deb: the name, the files under /usr and the dependencies that
# dpkg-shlibdeps computed beside the ones named by hand.
# Usage: deb_test.sh BUILD_DIR DESKTOP_ID HAS_CLI(0|1)
set -euo pipefail
build=$1 id=$2 hasCli=$3
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

if ! command -v dpkg-shlibdeps >/dev/null; then
    echo "dpkg-shlibdeps missing (Debian package dpkg-dev)" >&2
    exit 1
fi
(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log" 2>&1) || { cat "$out/cpack.log"; fail "cpack"; }
debs=("$out"/tarvo-max_*.deb)
[[ ${#debs[@]} == 1 && -f ${debs[0]} ]] || fail "no single tarvo-max_*.deb: ${debs[*]}"
deb=${debs[0]}
[[ $(basename "$deb") == tarvo-max_1.0_$(dpkg --print-architecture).deb ]] || fail "file name $(basename "$deb")"

[[ $(dpkg-deb -f "$deb" Package) == tarvo-max ]] || fail "Package"
[[ $(dpkg-deb -f "$deb" Version) == 1.0 ]] || fail "Version"
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# Computed from the programs' libraries (versions included), and the two
# things Qt loads at run time that no library link shows.
names=$(sed -e 's/ ([^)]*)//g' -e 's/, */\n/g' <<<"$depends")
for dep in libc6 'libstdc++6' libqt6core6 libqt6gui6 libqt6widgets6 qt6-qpa-plugins qt6-translations-l10n; do
    grep -qxF -- "$dep" <<<"$names" || fail "Depends lacks $dep"
done
grep -Eq 'libc6 \(>= [0-9]' <<<"$depends" || fail "no computed version for libc6"

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
want=(./usr/bin/tarvo-max ./usr/bin/tarvo-sim
      "./usr/share/applications/$id.desktop"
      "./usr/share/icons/hicolor/scalable/apps/$id.svg"
      "./usr/share/metainfo/$id.metainfo.xml"
      ./usr/share/man/man1/tarvo-max.1 ./usr/share/man/man1/tarvo-sim.1
      ./usr/share/tarvo-max/translations/tarvo_en.qm)
[[ $hasCli == 1 ]] && want+=(./usr/bin/tarvo-cli ./usr/share/man/man1/tarvo-cli.1)
for f in "${want[@]}"; do grep -qx -- "$f" <<<"$contents" || fail "package lacks $f"; done
# Everything under /usr, nothing of the build tree or a local prefix.
bad=$(grep -v -e '^\./$' -e '^\./usr/' <<<"$contents" || true)
[[ -z $bad ]] || fail "files outside /usr: $bad"
grep -q '/usr/local' <<<"$contents" && fail "files under /usr/local"
# Packed programs carry no debug sections (the build keeps those).
dpkg-deb -x "$deb" "$out/root"
kind=$(file "$out/root/usr/bin/tarvo-max")
grep -q 'stripped' <<<"$kind" && ! grep -q 'not stripped' <<<"$kind" || fail "tarvo-max is not stripped: $kind"
echo "package $(basename "$deb") checked: ${#want[@]} files, Depends as above"
