#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows edition: cross-builds it with warnings as errors
# (scripts/build-windows.sh), then runs under Wine its unit tests and the
# core's (also under a Russian locale), the end-to-end test of the real
# program on Xvfb, and the per-user installer. Every Wine run uses a prefix
# made for it in a temporary folder.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib.sh

build=${KORVALT_WINDOWS_BUILD_DIR:-build-windows}
KORVALT_WINDOWS_BUILD_DIR=$build KORVALT_WERROR=ON bash scripts/build-windows.sh

wine_scratch
# The prefix has the fonts the program finds on Windows (MS Sans Serif,
# Tahoma), where the window tests measure their texts' ink.
wine_prefix_make "$work" ||
  { cat "$work/wineboot.log" >&2; echo "50-windows: wineboot -i failed" >&2; exit 1; }

# ctest runs the test programs through Wine (the cross build's emulator) in
# this prefix, on an X server of its own, where the unit tests make the real
# main window (hidden); the end-to-end and installer tests make prefixes and
# X servers of their own.
xvfb_start "$work"
korvalt_ctest --test-dir "$build"
