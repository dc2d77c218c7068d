#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command under Wine with the screen's logical density set to DPI in
# the Wine prefix (its LogPixels setting, read when a program starts), and
# puts the prefix's setting back afterwards. The command sees the density
# in KORVALT_EXPECT_DPI, to check that it took.
#
#   at_dpi.sh DPI COMMAND [ARGUMENTS...]
set -euo pipefail
dpi=$1
shift
key='HKCU\Control Panel\Desktop'
restore() {
  wine reg delete "$key" /v LogPixels /f >/dev/null 2>&1 || true
  wineserver -w
}
trap restore EXIT
wine reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
wineserver -w
KORVALT_EXPECT_DPI=$dpi "$@"
