#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-ups that fail: a main window whose constructor throws (the fatal box
# on the offscreen platform, the same text on standard error, exit code 1),
# and no display to be had (standard error alone, naming the display, exit
# code 1, Qt not aborting), whatever the command line says.
#
#   startup_failure_test.sh FAILING_START_BINARY KORVALT_BINARY UNCAUGHT_THREAD_BINARY
set -uo pipefail

failing=$1
korvalt=$2
uncaught=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

fail() {
  echo "FAIL: $*" >&2
  status=1
}

# run NAME PROGRAM [ENV...] [-- ARGUMENTS...]: runs PROGRAM with a clean
# display environment plus ENV and the ARGUMENTS; sets rc, and leaves its
# output in $work/NAME.out and .err.
run() {
  local name=$1 program=$2
  shift 2
  local vars=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do vars+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work" "${vars[@]}" \
    timeout 30 "$program" "$@" >"$work/$name.out" 2>"$work/$name.err" </dev/null
  rc=$?
}

expect_line() {  # FILE LINE: FILE holds exactly this line
  grep -qxF -- "$2" "$1" || fail "$(basename "$1") lacks the line '$2'; it reads:
$(cat "$1")"
}

# --- the main window fails to build ------------------------------------------
run window "$failing" QT_QPA_PLATFORM=offscreen
[ "$rc" -eq 1 ] || fail "exit code after a failed main window: $rc (expected 1)"
module=$(basename "$failing")
head_re="^Exception EConvertError in module ${module//./\\.} at ([0-9A-F]{8})\.$"
first=$(grep -v '^This plugin does not support' "$work/window.err" | head -n1)
if [[ $first =~ $head_re ]]; then
  address=${BASH_REMATCH[1]}
else
  fail "first line of standard error: '$first'"
  address=00000000
fi
expect_line "$work/window.err" "'x' is not a valid floating point value."
# KORVALT_EXPECT_FPU_MODE: "no x87" where the processor has none.
expect_line "$work/window.out" "fpu mode after start-up: ${KORVALT_EXPECT_FPU_MODE:-program}"
expect_line "$work/window.out" "box caption: Application Error"
expect_line "$work/window.out" "box text: $first"
expect_line "$work/window.out" "main form after the failure: empty"

# The address, counted from the start of the code segment, leads back to the
# throw in the window's constructor (where the program has line tables).
[ "$address" != 00000000 ] || fail "the raise address is unknown"
# The section list is read whole: grep -q would stop reading at its match and
# leave readelf a broken pipe, which pipefail turns into "no line tables".
sections=$(readelf -S "$failing")
if grep -q '\.debug_line' <<<"$sections"; then
  code_start=$(readelf -lW "$failing" | awk '$1 == "LOAD" && / E / { print $3; exit }')
  where=$(addr2line -e "$failing" "$(printf '0x%x' $((code_start + 0x$address - 1)))")
  where=${where% (discriminator *)}  # unoptimised builds add which of the line's blocks
  throw_line=$(grep -n '// the throw$' "$(dirname "$0")/failing_start_main.cpp" | cut -d: -f1)
  [ "$where" = "$(cd "$(dirname "$0")" && pwd)/failing_start_main.cpp:$throw_line" ] ||
    fail "address $address resolves to '$where', not to the throw on line $throw_line"
fi

# --- no display -------------------------------------------------------------
# The report names the program's own file.
korvalt_module=$(basename "$korvalt")
korvalt_module=${korvalt_module//./\\.}
# expect_display_report NAME MESSAGE: the run NAME ended with exit code 1 and
# a fatal report of the display error, raised in the program's own code.
expect_display_report() {
  [ "$rc" -eq 1 ] || fail "$1: exit code $rc (expected 1)"
  grep -qE "^Exception EDisplayError in module $korvalt_module at [0-9A-F]{8}\\.\$" "$work/$1.err" ||
    fail "$1: no fatal report: $(cat "$work/$1.err")"
  grep -q "^Exception EDisplayError in module $korvalt_module at 00000000\\.\$" "$work/$1.err" &&
    fail "$1: the report has no address: $(cat "$work/$1.err")"
  expect_line "$work/$1.err" "$2"
  [ "$(wc -l <"$work/$1.err")" -eq 2 ] || fail "$1: more than the report on standard error:
$(cat "$work/$1.err")"
}

run nodisplay "$korvalt"
expect_display_report nodisplay "Cannot open a display: DISPLAY is not set."

# A Wayland display alone: the program runs on Wayland, and checks that
# display the same way.
run waylandonly "$korvalt" WAYLAND_DISPLAY=korvalt-none
expect_display_report waylandonly \
  "Cannot open the Wayland display \"korvalt-none\": no compositor listens on $work/korvalt-none (No such file or directory)."

# A DISPLAY that names no running server: the report names that display.
n=90
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
run deadserver "$korvalt" DISPLAY=":$n"
expect_display_report deadserver \
  "Cannot open the X display \":$n\": no X server accepted the connection."
run baddisplay "$korvalt" DISPLAY="no display here"
expect_display_report baddisplay \
  "Cannot open the X display \"no display here\": not a valid display name."

# Asked for, Wayland is checked the same way.
run deadwayland "$korvalt" QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=korvalt-none
expect_display_report deadwayland \
  "Cannot open the Wayland display \"korvalt-none\": no compositor listens on $work/korvalt-none (No such file or directory)."

# A platform plugin that cannot be loaded (none of that name; under a small
# address-space limit, the real one): the report says so in the program's
# words, with the place it was raised, and nothing of Qt's own.
run noplugin "$korvalt" QT_QPA_PLATFORM=korvaltnone
expect_display_report noplugin \
  "The window system could not be started: Qt's platform plugin \"korvaltnone\" could not be loaded or started."

# The command line is not read: Qt's own options change nothing, so the
# program still finds no display (and does not run on the offscreen or any
# other platform named there).
run arguments "$korvalt" -- -platform offscreen -platformpluginpath "$work" -qwindowtitle X \
  -reverse -style windows -display :0
expect_display_report arguments "Cannot open a display: DISPLAY is not set."
run argumentsonly "$korvalt" -- --platform=offscreen
expect_display_report argumentsonly "Cannot open a display: DISPLAY is not set."

# --- an exception that no handler catches, in another thread ----------------
# The report reaches standard error, with the place of the throw, and the
# program ends with exit code 1 instead of being aborted.
run uncaught "$uncaught"
[ "$rc" -eq 1 ] || fail "an uncaught exception in a thread: exit code $rc (expected 1)"
uncaught_module=$(basename "$uncaught")
grep -qE "^Exception EConvertError in module ${uncaught_module//./\\.} at [0-9A-F]{8}\.\$" \
  "$work/uncaught.err" || fail "an uncaught exception in a thread: $(cat "$work/uncaught.err")"
grep -q " at 00000000\.\$" "$work/uncaught.err" &&
  fail "an uncaught exception in a thread: the report has no address"
expect_line "$work/uncaught.err" "'x' is not a valid floating point value."

[ "$status" -eq 0 ] && echo "start-up failures: all checks passed"
exit "$status"
