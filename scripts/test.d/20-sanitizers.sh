#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds everything again with AddressSanitizer, UndefinedBehaviorSanitizer
# and LeakSanitizer (build-asan) and runs every test there: unit, window,
# oracle, monkey and the end-to-end run of the program in Xvfb. Any report
# fails the run.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib.sh

build=${KORVALT_ASAN_BUILD_DIR:-build-asan}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVALT_SANITIZE=ON \
  -DKORVALT_WERROR=ON -DKORVALT_LONG_TESTS=ON -DKORVALT_BUILD_TESTS=ON -DKORVALT_BUILD_BENCHMARKS=OFF
cmake --build "$build" -j"$korvalt_jobs"

supp="$PWD/scripts/test.d/lsan.supp"
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1:abort_on_error=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$supp:print_suppressions=0
# The oracles' arithmetic is instrumented here; a tenth of their cases is
# enough to run every path under the sanitizers.
export KORVALT_ORACLE_CASES=${KORVALT_ORACLE_CASES:-100000}

korvalt_ctest --test-dir "$build"
