#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up a Debian 12 machine, builds Korvalt with warnings as errors and
# runs every test: the unit, window, oracle, monkey and end-to-end tests at
# full length, then the extra steps in scripts/test.d (format check, clang
# build, sanitizer build, fuzzing, package checks, the Windows edition under
# Wine, the cross-built core, the web page, the arm64 edition), in name
# order. Every step runs even when one before it failed; the last line
# counts the tests of all of them.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh

bash scripts/setup.sh

KORVALT_TEST_COUNTS=$(mktemp)
export KORVALT_TEST_COUNTS
trap 'rm -f "$KORVALT_TEST_COUNTS"' EXIT

build=${KORVALT_BUILD_DIR:-build}
failed_steps=()

# Called as a condition, where set -e is off: hence the && chain.
main_build() {
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVALT_WERROR=ON \
      -DKORVALT_LONG_TESTS=ON -DKORVALT_BUILD_TESTS=ON -DKORVALT_BUILD_BENCHMARKS=ON &&
    cmake --build "$build" -j"$korvalt_jobs" &&
    korvalt_ctest --test-dir "$build"
}

# run_step NAME COMMAND...: a failure outside ctest (a build, a check of the
# package) counts as one failed test.
run_step() {
  local name=$1 before after start=$SECONDS result=passed
  shift
  echo "== $name"
  before=$(wc -l <"$KORVALT_TEST_COUNTS")
  if ! "$@"; then
    result=FAILED
    failed_steps+=("$name")
    after=$(wc -l <"$KORVALT_TEST_COUNTS")
    [ "$after" -gt "$before" ] || korvalt_counts_add 0 1
  fi
  echo "== $name: $result in $((SECONDS - start)) s"
}

run_step "main build ($build)" main_build
for step in scripts/test.d/*.sh; do
  run_step "$step" bash "$step"
done

passed=0 failed=0 skipped=0
while read -r p f s; do
  passed=$((passed + p)) failed=$((failed + f)) skipped=$((skipped + s))
done <"$KORVALT_TEST_COUNTS"
[ ${#failed_steps[@]} -eq 0 ] || echo "failed steps: ${failed_steps[*]}"
[ "$skipped" -eq 0 ] || echo "$skipped skipped"
echo "$passed passed, $failed failed"
[ ${#failed_steps[@]} -eq 0 ]
