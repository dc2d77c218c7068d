#!/usr/bin/env bash
# Sets up a Debian 12 machine, builds Korvalt and starts the calculator.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)" --target korvalt
exec ./build/bin/korvalt "$@"
