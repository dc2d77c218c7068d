#!/usr/bin/env bash
# Start-ups that fail: a main window whose constructor throws (the fatal box
# on the offscreen platform, the same text on standard error, exit code 1),
# and no display at all (standard error alone, exit code 1, Qt not aborting).
#
#   startup_failure_test.sh FAILING_START_BINARY KORVALT_BINARY
set -uo pipefail

failing=$1
korvalt=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

fail() {
  echo "FAIL: $*" >&2
  status=1
}

# run NAME PROGRAM [ENV...]: runs PROGRAM with a clean display environment
# plus ENV; sets rc, and leaves its output in $work/NAME.out and .err.
run() {
  local name=$1 program=$2
  shift 2
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work" "$@" \
    timeout 30 "$program" >"$work/$name.out" 2>"$work/$name.err" </dev/null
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
expect_line "$work/window.out" "fpu mode after start-up: program"
expect_line "$work/window.out" "box caption: Application Error"
expect_line "$work/window.out" "box text: $first"
expect_line "$work/window.out" "main form after the failure: empty"

# The address, counted from the start of the code segment, leads back to the
# throw in the window's constructor (where the program has line tables).
[ "$address" != 00000000 ] || fail "the raise address is unknown"
if readelf -S "$failing" | grep -q '\.debug_line'; then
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
run nodisplay "$korvalt"
[ "$rc" -eq 1 ] || fail "exit code without a display: $rc (expected 1)"
expect_line "$work/nodisplay.err" \
  "Cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set."
grep -qE "^Exception EDisplayError in module $korvalt_module at [0-9A-F]{8}\\.\$" "$work/nodisplay.err" ||
  fail "no fatal report without a display: $(cat "$work/nodisplay.err")"

# A DISPLAY that names no running server: Qt gives up, the report follows.
n=90
while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
run deadserver "$korvalt" DISPLAY=":$n"
[ "$rc" -eq 1 ] || fail "exit code with a dead DISPLAY: $rc (expected 1)"
grep -qE "^Exception EDisplayError in module $korvalt_module at 00000000\\.\$" "$work/deadserver.err" ||
  fail "no fatal report with a dead DISPLAY: $(cat "$work/deadserver.err")"
grep -q '^The window system could not be started: ' "$work/deadserver.err" ||
  fail "no reason with a dead DISPLAY: $(cat "$work/deadserver.err")"

[ "$status" -eq 0 ] && echo "start-up failures: all checks passed"
exit "$status"
