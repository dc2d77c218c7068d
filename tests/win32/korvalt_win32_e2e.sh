#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Drives the real korvalt.exe under Wine in an X server of its own (Xvfb,
# with the openbox window manager), for what only the Windows edition has
# (the table of user cases is user_cases_wine.sh's), by real key presses
# and the mouse, and reads the results back as a user would: Tab into a box
# (which selects its text), Ctrl+C, and the clipboard. An error box is read by its window name (the
# caption), its text as shown from Wine's own trace of the box
# (WINEDEBUG=trace+msgbox), and where it counts its Ctrl+C copy, which is
# the program's own.
#
#   korvalt_win32_e2e.sh KORVALT_EXE [FAILING_START_EXE [PLANTED_DLL]]
#
# FAILING_START_EXE: the program built with a main window that cannot be
# made, for the "Application Error" box and exit code 1. PLANTED_DLL: a DLL
# that leaves "<its path>.loaded" when loaded, planted beside a copy of the
# program under the name of each DLL the process loads.
#
# Exit code 77 (skipped) when a tool is missing, except under CI=true.
set -euo pipefail

x_test_name="win32 e2e"
source "$(dirname "${BASH_SOURCE[0]}")/../support/x_test.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../support/wine_test.sh"

wine_test_program "${1:-}" "${2:-}"
planted=${3:-}
[ -z "$planted" ] || planted=$(realpath "$planted")

fail() {
  echo "win32 e2e: FAIL: $*" >&2
  # KORVALT_E2E_FAILSHOT=file.png keeps a picture of the screen at the failure.
  if [ -n "${KORVALT_E2E_FAILSHOT:-}" ] && [ -n "${DISPLAY:-}" ] && command -v import >/dev/null; then
    timeout 20 import -window root "$KORVALT_E2E_FAILSHOT" 2>/dev/null || true
  fi
  if [ -s "$work/stderr" ]; then
    echo "win32 e2e: the program's standard error:" >&2
    sed 's/^/  /' "$work/stderr" | tail -20 >&2
  fi
  exit 1
}

# --- the X server, the window manager and a Wine prefix of its own -----------
wine_test_start xwininfo

main_title="Korvalt V1.0"

# launch LOCALE PROGRAM: runs the program (wine runs it in the process it
# starts). Wine's message boxes trace their text to standard error, with
# the channels in $more_trace (",+loaddll", say) beside them.
launch() {
  : >"$work/stderr"
  boxes_seen=0
  LC_ALL=$1 WINEDEBUG="-all,trace+msgbox${more_trace:-}" wine "$2" 2>"$work/stderr" &
  program=$!
  pids+=("$program")
}

# Keys go to the window that has the X input focus, which Wine gives its
# window only some time after the window manager has made it the active one:
# a key sent in between is lost. focused_is NAME: the active window is named
# NAME and has the input focus.
has_focus() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$(xdotool getactivewindow 2>/dev/null)" ]; }
focused_is() { active_is "$1" && has_focus; }

# start LOCALE [PROGRAM]: launches the program and waits for its window to
# be active and to have the input focus.
start() {
  launch "$1" "${2:-$exe}"
  wait_for 30 "the main window to be active" active_is "$main_title"
  wait_for 10 "the input focus on the main window" has_focus
}

# expect_exit WHAT [CODE]: the program ends after WHAT, with exit code
# CODE (0).
expect_exit() { expect_exit_code "${2:-0}" "$1"; }

# traced_box N: the text of the Nth message box since the launch, as Wine's
# trace quotes it (a line feed as \n, another character outside ASCII as
# \ and four hex digits).
traced_box() {
  grep 'MSGBOX_OnInit' "$work/stderr" | sed -n "${1}p" | sed 's/^.*MSGBOX_OnInit L"//; s/"$//'
}

# unmarked TEXT: the traced text without the invisible directional controls
# the box adds to typed text (LRM before it, PDF or PDI after it).
unmarked() { sed 's/\\200e//g; s/\\202c//g; s/\\2069//g' <<<"$1"; }

# expect_box WHAT CAPTION TEXT: the error box is up with this caption and
# text; OK (Enter) closes it and the main window is active again.
boxes_seen=0
expect_box() {
  local what=$1 caption=$2 text=$3
  wait_for 10 "$what" active_is "$caption"
  wait_for 10 "the input focus on $what" focused_is "$caption"
  boxes_seen=$((boxes_seen + 1))
  box_traced() { [ "$(grep -c 'MSGBOX_OnInit' "$work/stderr")" -ge "$boxes_seen" ]; }
  wait_for 5 "the trace of $what" box_traced
  local got
  got=$(unmarked "$(traced_box "$boxes_seen")")
  [ "$got" = "$text" ] || fail "$what: expected the text '$text', got '$got'"
  key Return
  wait_for 10 "the main window after $what" active_is "$main_title"
}

# --- start-up --------------------------------------------------------------------
start C.UTF-8
title=$(title_of "$(basename "$exe")")
window=$(xdotool getactivewindow)

# The client area: the X window of a frame drawn by the window manager.
geometry=$(xwininfo -id "$window")
width=$(awk '/^ *Width:/ { print $2 }' <<<"$geometry")
height=$(awk '/^ *Height:/ { print $2 }' <<<"$geometry")
[ "$width" = 502 ] && [ "$height" = 223 ] || fail "client area at 96 dpi: ${width}x${height}, not 502x223"

# What a user does and sees in the window, the same in every edition, is the
# table of tests/cases (tests/win32/user_cases_wine.sh runs it here). What
# follows is this edition's own: the mouse, the trace of the box's text, the
# box on the screen, the density of the screen, the fatal report and the
# program's folder.

# --- the mouse ---------------------------------------------------------------------------
# A click into S only places the caret (here after the end of its text):
# what is typed goes there, nothing is replaced.
key Return  # Ed and E0 for the initial parameters
xdotool mousemove --window "$window" 76 114 click 1
xdotool type "7"
expect_copy "S after a click and typing" "0.00037" Tab shift+Tab ctrl+c
# A clicked button keeps the focus and takes Enter: Clear. A Calculate would
# write the results for the new S instead.
xdotool mousemove --window "$window" 384 196 click 1
key Return
key Tab Tab Tab Tab Tab Tab Tab End  # Clear to Ed: Exit, n, S, N, B0, f, Ed
xdotool type "z"
expect_copy "Ed after a click on Clear and Enter" "z" ctrl+a ctrl+c

# --- closing ---------------------------------------------------------------------------
key alt+F4
expect_exit "Alt+F4"

# --- the title comes from the program file's name -----------------------------------------
# Only the path's first 255 characters count: the title is the folder name
# at which they end. Wine names the program Z: and the Unix path.
folder="B$(printf '%045d' 0 | tr 0 B)"
long_dir="$work/$(printf "%0$((205 - ${#work}))d" 0 | tr 0 a)/$folder/$(printf '%072d' 0 | tr 0 c)"
mkdir -p "$long_dir"
cp "$exe" "$long_dir/korvalt.exe"
[ "${long_dir:253:1}" = / ] || fail "the long path is not cut after $folder"
start C.UTF-8 "$long_dir/korvalt.exe"
key Tab Tab Tab
xdotool type "x"
key Return
expect_box "the error box at a long path" "B$(printf '%045d' 0 | tr 0 b)" \
  "'x' is not a valid floating point value."
key alt+F4
expect_exit "Alt+F4 at the long path"

# --- the box's text and its place on the screen ----------------------------------------------
start C.UTF-8
key Tab Tab Tab Tab Tab Tab Tab  # Calculate to f, its text selected
# The typed text cannot reorder the message: the override it leaves open is
# ended right after it (PDF), in a paragraph that a left-to-right mark
# begins; no isolate (FSI ... PDI), which Wine would draw as two gaps.
put_clipboard '\xe2\x80\xae12abc'
key ctrl+v Return
expect_box "the box of a typed right-to-left override" "$title" \
  "'\\202e12abc' is not a valid floating point value."
got=$(traced_box "$boxes_seen")
[ "$got" = "\\200e'\\202e12abc\\202c' is not a valid floating point value." ] ||
  fail "the override is not ended in a left-to-right paragraph: '$got'"

# A message of 1,023 characters is broken into lines that the screen holds:
# the whole box, its OK button included, lies on it (it was 6,206 pixels
# wide).
put_clipboard "$(printf '%01100d' 0 | tr 0 7)x"
key shift+Tab Tab ctrl+v Return
wait_for 10 "the box of a long message" active_is "$title"
boxes_seen=$((boxes_seen + 1))
box=$(xdotool getactivewindow)
box_geometry=$(xwininfo -id "$box")
box_left=$(awk '/Absolute upper-left X:/ { print $4 }' <<<"$box_geometry")
box_width=$(awk '/^ *Width:/ { print $2 }' <<<"$box_geometry")
screen_width=$(xwininfo -root | awk '/^ *Width:/ { print $2 }')
[ "$box_left" -ge 0 ] && [ $((box_left + box_width)) -le "$screen_width" ] ||
  fail "the box of a long message: ${box_width} px wide at x = ${box_left}, on a ${screen_width} px screen"
# Wine's trace shows the start of the text only: its first line.
[[ $(traced_box "$boxes_seen") == "'7"*'\n7'* ]] || fail "the long message is not broken into lines"
key Return
wait_for 10 "the main window after the long box" active_is "$main_title"
key alt+F4
expect_exit "Alt+F4 after the long message"

# --- a denser screen -------------------------------------------------------------------------
# At 144 dpi the font grows and the whole layout with the text height T it
# measures: the client area is 502 x 223 scaled by T/13, rounded.
x_tool_seconds=120 x_tool wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 144 /f \
  >/dev/null 2>&1
wine_server_wait || fail "the Wine server after the change of LogPixels"
start C.UTF-8
geometry=$(xwininfo -id "$(xdotool getactivewindow)")
width=$(awk '/^ *Width:/ { print $2 }' <<<"$geometry")
height=$(awk '/^ *Height:/ { print $2 }' <<<"$geometry")
scaled=false
for t in $(seq 14 40); do
  if [ "$width" -eq $(((502 * t * 2 + 13) / 26)) ] && [ "$height" -eq $(((223 * t * 2 + 13) / 26)) ]; then
    scaled=true
  fi
done
$scaled || fail "client area at 144 dpi: ${width}x${height} is not 502x223 scaled by a text height"
key alt+F4
expect_exit "Alt+F4 at 144 dpi"
x_tool_seconds=120 x_tool wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f >/dev/null 2>&1
wine_server_wait || fail "the Wine server after LogPixels was deleted"

# --- an error outside the message loop ------------------------------------------------------
if [ -n "$failing" ]; then
  launch C.UTF-8 "$failing"
  wait_for 30 "the Application Error box" active_is "Application Error"
  fatal_traced() { grep -q 'MSGBOX_OnInit' "$work/stderr"; }
  wait_for 5 "the trace of the Application Error box" fatal_traced
  got=$(traced_box 1)
  module=$(basename "$failing")
  pattern="^Exception EConvertError in module ${module//./\\.} at [0-9A-F]{8}\\.\\\\n'main window' is not a valid floating point value\\.$"
  [[ $got =~ $pattern ]] || fail "the Application Error box: '$got'"
  [[ $got != *" at 00000000."* ]] || fail "the Application Error box names no address: '$got'"
  # Active by name is not yet focused: a key pressed before Wine gives the
  # box the X input focus is lost.
  wait_for 10 "the input focus on the Application Error box" focused_is "Application Error"
  key Return
  expect_exit "the Application Error box" 1
fi

# --- DLLs planted in the program's folder -------------------------------------------------
# Every DLL the process loads, as Wine's loader traces it for one run that
# pastes a right-to-left text and shows it in an error box (laid out by the
# system's bidirectional rules), then closes, is planted beside a copy
# of the program, with Wine told to prefer a native version of each: none
# of the copies may be loaded, the system's must. Left out: the DLLs loaded
# before the program's first line, as the imports of the program itself
# (KERNEL32, msvcrt) and theirs, which on Windows are KnownDLLs and are
# never looked up in the program's folder.
# exercise PROGRAM: that run, of the program started at PROGRAM.
exercise() {
  key Tab Tab Tab
  put_clipboard '\xe2\x80\xae12abc'
  key ctrl+v Return
  expect_box "the box in the folder $(basename "$(dirname "$1")")" "korvalt" \
    "'\\202e12abc' is not a valid floating point value."
  key alt+F4
  expect_exit "Alt+F4 in $(dirname "$1")"
}
if [ -n "$planted" ]; then
  mkdir "$work/clean" "$work/planted"
  cp "$exe" "$work/clean/korvalt.exe"
  more_trace=",+pid,+loaddll" start C.UTF-8 "$work/clean/korvalt.exe"
  exercise "$work/clean/korvalt.exe"
  pid=$(grep -a 'loaddll:.* Loaded L".*\\\\clean\\\\korvalt\.exe"' "$work/stderr" | head -1 | cut -d: -f1)
  [ -n "$pid" ] || fail "no trace of the program's loads"
  loaded=$(grep -a "^$pid:.*loaddll:.* Loaded L\"" "$work/stderr" |
    sed 's/^.* Loaded L"//; s/".*$//; s/^.*\\\\//' | tr '[:upper:]' '[:lower:]' | sort -u)
  for want in user32.dll comctl32.dll imm32.dll uxtheme.dll ole32.dll msimg32.dll; do
    grep -qxF "$want" <<<"$loaded" || fail "the trace lists no $want: $(echo $loaded)"
  done
  plant=$(grep -vxE 'korvalt\.exe|ntdll\.dll|kernel32\.dll|kernelbase\.dll|msvcrt\.dll|ucrtbase\.dll' \
    <<<"$loaded")
  echo "win32 e2e: the process loads $(echo $loaded); planted: $(echo $plant)"
  cp "$exe" "$work/planted/korvalt.exe"
  overrides=
  for dll in $plant; do
    cp "$planted" "$work/planted/$dll"
    overrides+="${overrides:+,}${dll%.dll}"
  done
  WINEDLLOVERRIDES="$WINEDLLOVERRIDES;$overrides=n,b" more_trace=",+loaddll" \
    start C.UTF-8 "$work/planted/korvalt.exe"
  exercise "$work/planted/korvalt.exe"
  for dll in $plant; do
    [ ! -e "$work/planted/$dll.loaded" ] || fail "the program loaded the planted $dll"
  done
  took=$(grep -a 'loaddll:.* Loaded L".*\\\\planted\\\\' "$work/stderr" | grep -v 'korvalt\.exe' || true)
  [ -z "$took" ] || fail "the program loaded from its folder: $took"
fi

echo "win32 e2e: all checks passed"
