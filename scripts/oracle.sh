#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the exact oracles (tests/oracle) on any number of random cases.
#   bash scripts/oracle.sh [cases] [seed] [processes]
# cases: per oracle, default one million; seed: default 20261222; processes:
# default 1. With several processes the cases are split between them and
# process i uses seed + i. Prints one line per oracle with the summed counts
# of cases, mismatches and allowed differences; exits non-zero on a mismatch.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh

cases=${1:-1000000}
seed=${2:-20261222}
procs=${3:-1}
build=${KORVALT_ORACLE_BUILD_DIR:-build-oracle}

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVALT_BUILD_GUI=OFF \
  -DKORVALT_BUILD_TESTS=ON -DKORVALT_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j"$korvalt_jobs" --target oracle_tests >/dev/null

logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
share=$(( (cases + procs - 1) / procs ))
pids=()
for ((i = 0; i < procs; i++)); do
  KORVALT_ORACLE_CASES=$share KORVALT_ORACLE_SEED=$((seed + i)) \
    "$build/bin/oracle_tests" --gtest_filter='*Oracle.Short*:*Oracle.Texts*' \
    >"$logs/$i.log" 2>&1 &
  pids+=($!)
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done

for kind in parse format; do
  grep -h "^oracle-summary $kind " "$logs"/*.log | awk -v kind="$kind" '
    { for (i = 3; i <= NF; i++) { split($i, kv, "="); if (kv[1] != "seed") sum[kv[1]] += kv[2] } }
    END { printf "oracle %s: cases=%d mismatches=%d allowed=%d\n", kind, sum["cases"],
          sum["mismatches"], sum["allowed"] }'
done
if [ "$status" -ne 0 ]; then
  echo "oracle: mismatches found; the first of them:"
  grep -h -A3 -E 'Failure|expected' "$logs"/*.log | head -n 60
fi
exit "$status"
