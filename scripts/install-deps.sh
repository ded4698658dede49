#!/usr/bin/env bash
# Installs the Debian 12 packages the tool, its tests and its simulated module
# need. Idempotent: apt runs only when something is missing. Run as root.
set -euo pipefail

PACKAGES=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev libgl-dev
    libgtest-dev libgmock-dev
    libmodbus-dev mbpoll socat ser2net
    clang libclang-rt-14-dev clang-format
    xvfb xauth imagemagick fonts-wqy-microhei
    qt6-translations-l10n qt6-l10n-tools qt6-tools-dev python3
    desktop-file-utils appstream dpkg-dev file
    strace poppler-utils
    tshark
)

missing=()
for p in "${PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
    echo "All packages present."
fi
