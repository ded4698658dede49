#!/usr/bin/env bash
# Runs every fuzz target for N inputs each (default 100000) under
# AddressSanitizer + UndefinedBehaviorSanitizer and prints, per target, the
# inputs run and the findings (crash, leak, time-out or out-of-memory inputs).
# Exits 1 when anything was found; the inputs stay in build/fuzz/findings.
# Usage: scripts/fuzz.sh [N] [target...]   (targets: reply_fuzz identity_fuzz frame_fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
RUNS=${1:-100000}
shift || true
TARGETS=("$@")
((${#TARGETS[@]})) || TARGETS=(reply_fuzz identity_fuzz frame_fuzz)
BUILD=${TARVO_FUZZ_BUILD:-build/fuzz}

cmake -S . -B "$BUILD" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTARVO_FUZZ=ON -DTARVO_BUILD_GUI=OFF -DTARVO_BUILD_TESTS=OFF -DTARVO_BUILD_BENCH=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target "${TARGETS[@]}"

FINDINGS="$ROOT/$BUILD/findings"
mkdir -p "$FINDINGS"
total_runs=0
total_found=0
for t in "${TARGETS[@]}"; do
    seeds="$ROOT/fuzz/corpus/${t%_fuzz}"
    corpus="$ROOT/$BUILD/corpus/$t"
    mkdir -p "$corpus"
    log="$ROOT/$BUILD/$t.log"
    before=$(find "$FINDINGS" -name "$t-*" | wc -l)
    set +e
    # libFuzzer stops at its first finding; fix it and run again.
    "$BUILD/fuzz/$t" -runs="$RUNS" -print_final_stats=1 -max_len=600 -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix="$FINDINGS/$t-" "$corpus" "$seeds" >"$log" 2>&1
    rc=$?
    set -e
    ran=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1)
    found=$(($(find "$FINDINGS" -name "$t-*" | wc -l) - before))
    if ((rc != 0 && found == 0)); then found=1; fi
    echo "$t: ${ran:-0} inputs, $found findings (exit $rc)"
    if ((found)); then
        grep -E 'ERROR|SUMMARY|runtime error' "$log" | head -5
        find "$FINDINGS" -name "$t-*" | sort | sed 's/^/  /'
    fi
    total_runs=$((total_runs + ${ran:-0}))
    total_found=$((total_found + found))
done
echo "fuzz total: $total_runs inputs, $total_found findings"
((total_found == 0))
