#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds everything again with clang++ 14 in Release (build-clang), warnings
# as errors, and runs every test there, so that a fault or a warning only
# clang sees cannot land.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib.sh
korvalt_require fuzz clang++-14

build=${KORVALT_CLANG_BUILD_DIR:-build-clang}
CXX=clang++-14 cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DKORVALT_WERROR=ON \
  -DKORVALT_BUILD_TESTS=ON -DKORVALT_BUILD_BENCHMARKS=ON
cmake --build "$build" -j"$korvalt_jobs"
korvalt_ctest --test-dir "$build"
