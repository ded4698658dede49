#!/usr/bin/env bash
# Installs what is missing, builds the tool and starts it together with the
# simulated module, which serves a virtual module on a pseudo-terminal and
# appears in the tool's port list as COM100. Extra arguments go to the
# simulator (see build/release/tools/simulator/tarvo-sim --help), e.g.
#   scripts/run.sh --firmware 134 --channels 6
# or a whole line of modules, changed while it runs through a named pipe:
#   scripts/run.sh --module 1 --module 2,firmware=134 --module 3,delay=300
#   echo 'silent 2' > build/release/tarvo-sim.control
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release -j"$(nproc)" --target tarvo-max tarvo-sim

SIM=build/release/tools/simulator/tarvo-sim
APP=build/release/src/app/tarvo-max
PORT=100

# A line of several modules takes commands on a named pipe (unless the
# arguments name another channel).
CONTROL=build/release/tarvo-sim.control
LINE=0
CONTROLLED=0
for arg in "$@"; do
    case "$arg" in
        --module | --module=* | --no-modules) LINE=1 ;;
        --control | --control=*) CONTROLLED=1 ;;
    esac
done
EXTRA=()
if [[ $LINE == 1 && $CONTROLLED == 0 ]]; then
    EXTRA=(--control "$CONTROL")
fi

"$SIM" --port "$PORT" "$@" "${EXTRA[@]}" &
SIM_PID=$!
trap 'kill "$SIM_PID" 2>/dev/null || true; wait "$SIM_PID" 2>/dev/null || true' EXIT

# First run: point the settings at the simulated module, so pressing
# "打开串口" connects at once. A settings file of an earlier run is kept.
INI="$APP.ini"
if [[ ! -e "$INI" && -w "$(dirname "$APP")" ]]; then
    printf '[-1]\nComm1.ComPortNo=%s\n' "$PORT" > "$INI"
fi

if [[ $LINE == 1 ]]; then
    echo "Simulated line on COM$PORT (the simulator lists its modules; 19200 8E1 unless --line says otherwise)."
    [[ $CONTROLLED == 0 ]] && echo "Change it while it runs, e.g.: echo 'silent 2' > $CONTROL" \
        "(silent, back, remove, add, replace, list; see tarvo-sim --help)"
else
    echo "Simulated module on COM$PORT (slave address 1, any baud rate)."
fi
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "No display found: starting the tool on a virtual X display (xvfb-run)."
    xvfb-run -a -s "-screen 0 1280x800x24" "$APP"
else
    "$APP"
fi
