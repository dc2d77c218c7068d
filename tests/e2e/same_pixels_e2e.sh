#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Two builds of the program paint the same window: each in turn on the same
# kind of X session (Xvfb, openbox), the pixels of its window as it opens and
# after a Calculate (Enter on the first focus, the Calculate button), compared
# with the other's. Used for the arm64 program under qemu against the
# x86-64 one (scripts/test.d/70-arm64.sh).
#
#   same_pixels_e2e.sh PROGRAM REFERENCE
set -euo pipefail

x_test_name=same-pixels
source "$(dirname "${BASH_SOURCE[0]}")/../support/x_test.sh"
require Xvfb openbox xdotool xwd
skip_if_missing
x_test_scratch

fail() {
  echo "same-pixels: FAIL: $*" >&2
  exit 1
}

# pixels PROGRAM FILE: the checksums of the window's pixels, as it opens and
# after a Calculate, into FILE; an X session of its own in a folder of its own.
pixels() {
  local session window
  session=$(mktemp -d "$work/session.XXXX")
  x_session_start "$session" || fail "no X server with openbox"
  LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb "$1" 2>"$session/stderr" &
  pids+=("$!")
  wait_for 30 "the main window of $1 to be active" active_is "Korvalt V1.0"
  window=$(xdotool getactivewindow)
  wait_painted "$window" >"$2"
  key Return
  sleep 0.5  # the results, then the grabs until the window stays the same
  wait_painted "$window" >>"$2"
  end_process "${pids[-1]}"
  x_session_stop
}

pixels "$1" "$work/program"
pixels "$2" "$work/reference"
echo "same-pixels: $1: $(tr '\n' ' ' <"$work/program")"
echo "same-pixels: $2: $(tr '\n' ' ' <"$work/reference")"
cmp -s "$work/program" "$work/reference" || fail "the windows of $1 and $2 differ"
echo "same-pixels: the same window, opened and after a Calculate"
