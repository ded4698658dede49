#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: once in a
# normal build, once with AddressSanitizer + UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
JOBS=$(nproc)

scripts/install-deps.sh

# Keep test runs away from the user's real settings and port links.
export XDG_CONFIG_HOME="$ROOT/build/test-home/config"
mkdir -p "$XDG_CONFIG_HOME"

echo "=== Build and test (RelWithDebInfo) ==="
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build/release -j"$JOBS"
ctest --test-dir build/release --output-on-failure -j"$JOBS"

echo "=== Build and test with AddressSanitizer + UndefinedBehaviorSanitizer ==="
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARVO_SANITIZE=ON -DTARVO_BUILD_BENCH=OFF
cmake --build build/asan -j"$JOBS"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
LSAN_OPTIONS=suppressions="$ROOT/scripts/lsan.supp":print_suppressions=0 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build/asan --output-on-failure -j"$JOBS"

echo "All test stages passed."
