#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds Korvalt and runs every test: the unit,
# window and end-to-end tests, then the extra steps in scripts/test.d
# (sanitizer build, fuzzing, package checks), in name order.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh

jobs=$(nproc)
build=${KORVALT_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j"$jobs"

summary=$(mktemp)
trap 'rm -f "$summary"' EXIT

# Runs ctest and keeps its counts for the closing line.
run_ctest() {
  local out
  out=$(mktemp)
  set +e
  ctest --output-on-failure -j"$jobs" "$@" 2>&1 | tee "$out"
  local rc=${PIPESTATUS[0]}
  set -e
  grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$out" >>"$summary" || true
  rm -f "$out"
  return "$rc"
}
export -f run_ctest
export summary jobs

run_ctest --test-dir "$build"

for step in scripts/test.d/*.sh; do
  [ -e "$step" ] || continue
  echo "== ${step}"
  bash "$step"
done

# One closing line over every ctest run above.
awk '{ for (i = 1; i <= NF; i++) if ($i == "out" && $(i+1) == "of") total += $(i+2);
       for (i = 1; i <= NF; i++) if ($i == "failed" && $(i-1) == "tests") failed += $(i-2) }
     END { printf "%d passed, %d failed\n", total - failed, failed }' "$summary"
