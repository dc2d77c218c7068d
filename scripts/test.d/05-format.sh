#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that every C++ file of the project follows .clang-format, so the
# code keeps one style, and that every source file starts with its license
# line (scripts/spdx.sh). `clang-format-14 -i FILE` puts a file right.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib.sh
korvalt_require fuzz clang-format-14

git ls-files -z '*.cpp' '*.hpp' '*.h' | xargs -0 clang-format-14 --dry-run --Werror
echo "format: every C++ file follows .clang-format"
# Every source file names its license on its first line.
bash scripts/spdx.sh --check
