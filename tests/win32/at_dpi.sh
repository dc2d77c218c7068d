#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a command under Wine with the screen's logical density set to DPI in
# the Wine prefix (its LogPixels setting, read when a program starts), and
# puts the prefix's setting back afterwards. The command sees the density
# in KORVALT_EXPECT_DPI, to check that it took.
#
#   at_dpi.sh DPI COMMAND [ARGUMENTS...]
# Each Wine step has a deadline: one that is stuck fails the run.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"
dpi=$1
shift
key='HKCU\Control Panel\Desktop'
restore() {
  timeout -k 5 120 wine reg delete "$key" /v LogPixels /f >/dev/null 2>&1 || true
  wine_server_wait
}
trap restore EXIT
timeout -k 5 120 wine reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 ||
  { echo "at_dpi: wine reg add LogPixels $dpi failed or did not end within 120 s" >&2; exit 1; }
wine_server_wait
KORVALT_EXPECT_DPI=$dpi "$@"
