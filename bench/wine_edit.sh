#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The time Wine's one-line EDIT control takes for long texts, by each way a
# program can hand a text over (bench/wine_edit_timing.cpp): the figures of
# the long-paste note in docs/startup.md.
#
#   bash bench/wine_edit.sh            # SIZES="10000 20000 40000 80000" by default
#
# Runs in a fresh Wine prefix of its own on a fresh Xvfb screen; needs the
# "windows" and "test" groups of scripts/packages.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh

read -r -a sizes <<<"${SIZES:-10000 20000 40000 80000}"
ways=(replace settext noredraw hidden pieces)
for tool in wine wineserver wineboot Xvfb x86_64-w64-mingw32-g++-posix; do
  command -v "$tool" >/dev/null ||
    { echo "wine_edit: $tool is missing: bash scripts/setup.sh windows test" >&2; exit 1; }
done

wine_scratch
x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -Wall -Wextra -Werror -municode -static -s \
  -o "$work/timing.exe" bench/wine_edit_timing.cpp
wine_prefix_make "$work" || { echo "wine_edit: wineboot -i failed: $(tail -3 "$work/wineboot.log")" >&2; exit 1; }
xvfb_start "$work" 1280x1024x24 || { echo "wine_edit: Xvfb did not start" >&2; exit 1; }

echo "$(wine --version): ms to hand the text over, to move the caret once, to paint once"
printf '%-10s %10s %10s %10s %10s\n' way characters "hand over" caret paint
for n in "${sizes[@]}"; do
  for way in "${ways[@]}"; do
    LC_ALL=C.UTF-8 wine "$work/timing.exe" "$way" "$n" </dev/null 2>>"$work/err" |
      tr -d '\r' | awk '{ printf "%-10s %10s %10s %10s %10s\n", $1, $2, $3, $4, $5 }'
  done
done
