#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The table of user cases (tests/cases/user_cases.txt) against the real Qt
# program in an X server of its own (Xvfb with openbox): each case starts
# the program, presses real keys, and reads the boxes back through the
# clipboard. An error box is read through its own Ctrl+C copy and its
# window name. Under qemu-user (KORVALT_EMULATED) the edition is "arm64".
#
#   user_cases_e2e.sh PROGRAM FAILING_START_PROGRAM
#
# PROGRAM: $KORVALT_BIN, else the argument. FAILING_START_PROGRAM: the
# program built with a main window that cannot be made.
# Exit code 77 (skipped) when a tool is missing, except under CI=true.
set -euo pipefail

x_test_name="user cases"
source "$(dirname "${BASH_SOURCE[0]}")/../support/x_test.sh"
x_test_program "${1:-}"
failing=${2:-}
require Xvfb openbox xdotool xclip xprop /usr/bin/python3
skip_if_missing
x_test_scratch
source "$(dirname "${BASH_SOURCE[0]}")/../cases/x_cases.sh"

fail() {
  echo "FAIL: $*" >&2
  if [ -s "$work/stderr" ]; then
    echo "the program's standard error:" >&2
    sed 's/^/  /' "$work/stderr" | tail -n 20 >&2
  fi
  exit 1
}

x_session_start "$work" || fail "no X server with openbox"
edition=qt
[ -z "${KORVALT_EMULATED:-}" ] || edition=arm64
cases_program=$bin cases_failing=$failing cases_suffix=

edition_start() {
  LC_ALL=$1 QT_QPA_PLATFORM=xcb KORVALT_KEEP_FATAL_BOX=1 "$2" 2>"$work/stderr" &
  program=$!
}

edition_main_wait() {
  wait_for 15 "the main window to be active" active_is "$main_title"
  main_window=$(xdotool getactivewindow)
  # Keys go to a window that has finished its first showing.
  wait_painted "$main_window" >/dev/null
}

edition_box_wait() { box_wait "$1"; }

edition_box_copy() { copy_exact ctrl+c; }

# The message as the box's copy gives it: the part between the caption's
# and the buttons' lines of dashes.
edition_box_message() {
  edition_box_copy | awk 'NR == 1 { d = $0; next } $0 == d { part++; next } part == 1' |
    sed -z 's/\n$//'
}

cases_run "$edition"
