#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds everything and runs
# every test: once in a normal build, once with AddressSanitizer +
# UndefinedBehaviorSanitizer; then a short fuzz run, the two-thread tests
# under ThreadSanitizer and a one-minute soak against the simulated module.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
JOBS=$(nproc)

scripts/install-deps.sh

# Keep test runs away from the user's real settings and port links.
export XDG_CONFIG_HOME="$ROOT/build/test-home/config"
mkdir -p "$XDG_CONFIG_HOME"

echo "=== Formatting (clang-format, the checked-in style) ==="
scripts/format.sh --check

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

echo "=== Fuzz smoke run (libFuzzer with AddressSanitizer + UndefinedBehaviorSanitizer) ==="
TARVO_FUZZ_BUILD=build/fuzz scripts/fuzz.sh 100000

echo "=== ThreadSanitizer: master lock, polling thread, pause/resume, hand-over ==="
# Qt is not instrumented, so the non-GUI areas that run two threads, plus the
# hand-over of the polling thread's results as posted Qt events (its test keeps
# to code paths where Qt's own threads play no part).
mapfile -t TSAN_TESTS < <(for f in tests/{modbus,measurement,module}/*_test.cpp tests/ui/measurement_poster_test.cpp tests/ui/operation_runner_test.cpp; do basename "$f" .cpp; done)
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVO_TSAN=ON \
    -DTARVO_BUILD_BENCH=OFF
cmake --build build/tsan -j"$JOBS" --target "${TSAN_TESTS[@]}"
for t in "${TSAN_TESTS[@]}"; do
    program=$(find build/tsan/tests -name "$t" -type f -perm -u+x | head -1)
    echo "--- $t"
    QT_QPA_PLATFORM=offscreen TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 "$program" --gtest_brief=1
done

echo "=== One-minute soak: the tool's logic against the simulated module with faults ==="
build/release/tools/soak/tarvo-soak --minutes 1

echo "All test stages passed."
