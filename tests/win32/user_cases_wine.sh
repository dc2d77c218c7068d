#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The table of user cases (tests/cases/user_cases.txt) against the real
# korvalt.exe under Wine, in an X server of its own (Xvfb with openbox) and
# one Wine prefix for all of them: each case starts the program, presses real
# keys, and reads the boxes back through the clipboard. An error box is read
# by its window name (the caption), its text as shown from Wine's own trace
# of the box (WINEDEBUG=trace+msgbox), and its Ctrl+C copy, the program's own.
#
#   user_cases_wine.sh KORVALT_EXE FAILING_START_EXE
#
# FAILING_START_EXE: the program built with a main window that cannot be made.
# Exit code 77 (skipped) when a tool is missing, except under CI=true.
set -euo pipefail

x_test_name="win32 user cases"
source "$(dirname "${BASH_SOURCE[0]}")/../support/x_test.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../support/wine_test.sh"
wine_test_program "${1:-}" "${2:-}"

fail() {
  echo "FAIL: $*" >&2
  if [ -s "$work/stderr" ]; then
    echo "the program's standard error:" >&2
    grep -v MSGBOX_OnInit "$work/stderr" | sed 's/^/  /' | tail -n 20 >&2
  fi
  exit 1
}

wine_test_start perl
source "$(dirname "${BASH_SOURCE[0]}")/../cases/x_cases.sh"
cases_program=$exe cases_failing=$failing cases_suffix=.exe

edition_start() {
  : >"$work/stderr"
  boxes_seen=0
  LC_ALL=$1 WINEDEBUG=-all,trace+msgbox wine "$2" 2>"$work/stderr" &
  program=$!
}

# Keys go to the window that has the X input focus, which Wine gives its
# window only some time after the window manager has made it the active one.
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$(xdotool getactivewindow 2>/dev/null)" ]; }
edition_main_wait() {
  wait_for 30 "the main window to be active" active_is "$main_title"
  wait_for 10 "the input focus on the main window" has_focus
  main_window=$(xdotool getactivewindow)
}

# The box, and then its trace.
edition_box_wait() {
  box_wait "$1"
  boxes_seen=$((boxes_seen + 1))
  box_traced() { [ "$(grep -c 'MSGBOX_OnInit' "$work/stderr")" -ge "$boxes_seen" ]; }
  wait_for 5 "the trace of the box" box_traced
}

# Windows text ends its lines in CR LF.
edition_box_copy() { copy_exact ctrl+c | tr -d '\r'; }

# The text of the latest box as Wine's trace quotes it (a line feed as \n,
# another character outside ASCII as \ and four hex digits, a pair of them
# beyond 16 bits), without the invisible directional marks the box adds
# (a left-to-right mark before, PDF or PDI after the typed text), as UTF-8.
edition_box_message() {
  grep 'MSGBOX_OnInit' "$work/stderr" | sed -n "${boxes_seen}p" | sed 's/^.*MSGBOX_OnInit L"//; s/"$//' |
    perl -CO -ne 'chomp; s/\\(200e|202c|2069)//g;
      s/\\(d[89ab][0-9a-f]{2})\\(d[c-f][0-9a-f]{2})/chr(0x10000 + ((hex($1) - 0xd800) << 10) + hex($2) - 0xdc00)/ge;
      s/\\([0-9a-f]{4}|x[0-9a-f]{2}|.)/length $1 == 4 ? chr hex $1 : $1 =~ m{^x} ? chr hex substr $1, 1
        : $1 eq "n" ? "\n" : $1 eq "r" ? "\r" : $1 eq "t" ? "\t" : $1/ge; print'
}

cases_run win32
