#!/usr/bin/env bash
# Installs what is missing, builds the tool and starts it together with the
# simulated module, which serves a virtual module on a pseudo-terminal and
# appears in the tool's port list as COM100. Extra arguments go to the
# simulator (see build/release/tools/simulator/tarvo-sim --help), e.g.
#   scripts/run.sh --firmware 134 --channels 6
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release -j"$(nproc)" --target tarvo-max tarvo-sim

SIM=build/release/tools/simulator/tarvo-sim
APP=build/release/src/app/tarvo-max
PORT=100

"$SIM" --port "$PORT" "$@" &
SIM_PID=$!
trap 'kill "$SIM_PID" 2>/dev/null || true; wait "$SIM_PID" 2>/dev/null || true' EXIT

# First run: point the settings at the simulated module, so pressing
# "打开串口" connects at once. A settings file of an earlier run is kept.
INI="$APP.ini"
if [[ ! -e "$INI" && -w "$(dirname "$APP")" ]]; then
    printf '[-1]\nComm1.ComPortNo=%s\n' "$PORT" > "$INI"
fi

echo "Simulated module on COM$PORT (slave address 1, any baud rate)."
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "No display found: starting the tool on a virtual X display (xvfb-run)."
    xvfb-run -a -s "-screen 0 1280x800x24" "$APP"
else
    "$APP"
fi
