#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real korvalt program under address-space limits (ulimit -v), in an X
# server of its own with openbox: a paste of 4,000,000 characters into n,
# for which memory runs short, is reported in the Application Error box
# while n still shows what it held before; after OK the program goes on,
# with n as it was, and later keys bring no box back.
#
#   low_memory_e2e.sh [program]   program: $KORVALT_BIN, else the argument
#
# Exit code 77 (skipped) when a tool is missing, except under CI=true. The
# sanitizers' runtime and an emulator need more address space than these
# limits leave: such a build is skipped too.
set -euo pipefail

x_test_name="low-memory e2e"
source "$(dirname "${BASH_SOURCE[0]}")/../support/x_test.sh"
x_test_program "${1:-}"
require Xvfb openbox xdotool xclip xprop
skip_if_missing
if grep -qa __asan_init "$bin" || [ -n "${KORVALT_EMULATED:-}" ]; then
  echo "$x_test_name: an instrumented or emulated program cannot run under these limits" >&2
  exit 77
fi
x_test_scratch

limit=
fail() {
  echo "$x_test_name: FAIL${limit:+ at $limit KiB}: $*" >&2
  if [ -s "$work/stderr" ]; then
    echo "$x_test_name: the program's standard error:" >&2
    head -n 20 "$work/stderr" | sed 's/^/  /' >&2
  fi
  exit 1
}

x_session_start "$work" || fail "no X server with openbox"

main_title="Korvalt V1.0"
dashes=---------------------------
module=$(basename "$bin")
huge="$work/huge.txt"
head -c 4000000 /dev/zero | tr '\0' '1' >"$huge"

for limit in 120000 150000 180000 200000 250000 400000; do
  (
    ulimit -v "$limit"
    # Qt's warnings on standard error too: none may say that its text layout
    # ran short.
    exec env LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb QT_LOGGING_RULES='*.debug=false' "$bin"
  ) 2>"$work/stderr" &
  program=$!
  pids+=("$program")
  wait_for 15 "the main window to be active" active_is "$main_title"
  wait_painted "$(xdotool getactivewindow)" >/dev/null
  clipboard_put -t UTF8_STRING "$huge"
  key Tab Tab Tab ctrl+a ctrl+v  # Calculate, Clear, Exit, n with "6" selected
  wait_for 20 "the report of the paste" active_is "Application Error"
  report=$(copy ctrl+c)
  pattern="^$dashes"$'\n'"Application Error"$'\n'"$dashes"$'\n'"Exception std::bad_alloc in module $module at [0-9A-F]{8}\."$'\n\n'"$dashes"$'\n'"OK   "$'\n'"$dashes\$"
  [[ $report =~ $pattern ]] || fail "the report reads: $report"
  # While the report is up, n already holds its text of before the paste.
  key Return
  wait_for 10 "the main window after the report" active_is "$main_title"
  expect_copy "n after the failed paste" "6" ctrl+a ctrl+c
  # Later keys edit n as usual and bring no box back.
  xdotool type "7"
  key Return
  sleep 0.5
  active_is "$main_title" || fail "a box came up after the paste: '$(active_name)'"
  expect_copy "Ed for n = 7" "2.599" Tab Tab Tab Tab Tab ctrl+c
  grep -q 'Unable to allocate' "$work/stderr" && fail "Qt's layout ran out of memory"
  key alt+F4
  wait_for 10 "the program to end after Alt+F4" exited
  rc=0
  wait "$program" || rc=$?
  [ "$rc" -eq 0 ] || fail "exit code after Alt+F4: $rc"
done
echo "$x_test_name: all checks passed"
