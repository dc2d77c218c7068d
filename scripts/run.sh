#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up a Debian 12 machine with what building and running Korvalt needs
# (the "build" group of scripts/packages.txt), builds the program in build/
# and starts the calculator. Needs a display (DISPLAY or WAYLAND_DISPLAY).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
bash scripts/setup.sh build
build=${KORVALT_BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKORVALT_BUILD_TESTS=OFF -DKORVALT_BUILD_BENCHMARKS=OFF
cmake --build "$build" -j"$korvalt_jobs" --target korvalt
exec "$build/bin/korvalt" "$@"
