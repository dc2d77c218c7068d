#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Drives the real korvalt program in an X server of its own (Xvfb, with the
# openbox window manager) for what only the Linux edition has: its window's
# X properties (class, icons, a size the window manager cannot change), a
# paste offered as text/plain;charset=utf-8, and a program file at a long
# path. Error boxes are read through their own Ctrl+C copy and their window
# name. The table of user cases is user_cases_e2e.sh's.
#
#   korvalt_e2e.sh [program [wm_state_request]]
#     program: $KORVALT_BIN, else the argument; wm_state_request: the helper
#     that asks the window manager for a window state (its check is left out
#     without it)
#
# Exit code 77 (skipped) when a tool is missing, except under CI=true, where
# a missing tool is a failure.
set -euo pipefail

x_test_name=e2e
source "$(dirname "${BASH_SOURCE[0]}")/../support/x_test.sh"
x_test_program "${1:-}"
require Xvfb openbox xdotool xclip xprop xwininfo xwd
skip_if_missing
x_test_scratch

fail() {
  echo "e2e: FAIL: $*" >&2
  if [ -s "$work/stderr" ]; then
    echo "e2e: the program's standard error:" >&2
    sed 's/^/  /' "$work/stderr" >&2
  fi
  exit 1
}

# --- the X server and the window manager ------------------------------------
x_session_start "$work" || fail "no X server with openbox"

dashes=---------------------------
box_copy() {  # the Ctrl+C copy of an error box with the message $2
  printf '%s\n%s\n%s\n%s\n%s\n%s\n%s' "$dashes" "$1" "$dashes" "$2" "$dashes" "OK   " "$dashes"
}

main_title="Korvalt V1.0"
title=$(title_of "$(basename "$bin")")

# start: runs the program and waits for its window to be active.
start() {
  LC_ALL=C.UTF-8 QT_QPA_PLATFORM=xcb "$bin" 2>"$work/stderr" &
  program=$!
  pids+=("$program")
  wait_for 15 "the main window to be active" active_is "$main_title"
  # Keys go to a window that has finished its first showing.
  wait_painted "$(xdotool getactivewindow)" >/dev/null
}

# expect_exit WHAT: the program ends, with exit code 0.
expect_exit() {
  wait_for 10 "the program to end after $1" exited
  local rc=0
  wait "$program" || rc=$?
  [ "$rc" -eq 0 ] || fail "exit code after $1: $rc"
}

# --- start-up ------------------------------------------------------------------
start

window=$(xdotool getactivewindow)
wm_class=$(xprop -id "$window" WM_CLASS)
case "$wm_class" in
  *", \"$title\"") ;;
  *) fail "the WM_CLASS class should be the title '$title': $wm_class" ;;
esac
# The window offers its small hand-drawn icon as well as the large one.
icons=$(xprop -id "$window" _NET_WM_ICON)
for size in "16 x 16" "32 x 32"; do
  grep -qF "Icon ($size)" <<<"$icons" || fail "no $size icon offered: $(head -c 200 <<<"$icons")"
done

# --- a fixed size that cannot be maximised --------------------------------------
# What a window asks of the window manager: Motif hints with a system menu
# and a minimise box but no resize or maximise function or decoration, a
# minimum size equal to its maximum, and so (as the manager answers) no
# resize or maximise action. expect_fixed_size WINDOW WIDTH HEIGHT WHAT.
has_bits() { [ $(($1 & $2)) -eq $(($2)) ]; }
expect_fixed_size() {
  local id=$1 width=$2 height=$3 what=$4 motif size_hints allowed action
  read -r -a motif <<<"$(xprop -id "$id" _MOTIF_WM_HINTS | sed 's/.*= //; s/,/ /g')"
  [ "${#motif[@]}" -ge 3 ] || fail "$what: no Motif hints: ${motif[*]}"
  has_bits "${motif[0]}" 0x3 || fail "$what: the Motif hints should set functions and decorations: ${motif[*]}"
  has_bits "${motif[1]}" 0x20 || fail "$what: the Motif functions should close: ${motif[1]}"
  [ $((motif[1] & 0x13)) -eq 0 ] || fail "$what: the Motif functions should not resize or maximise: ${motif[1]}"
  has_bits "${motif[2]}" 0x18 || fail "$what: the Motif decorations should be title and menu: ${motif[2]}"
  [ $((motif[2] & 0x45)) -eq 0 ] ||
    fail "$what: the Motif decorations should have no resize handle or maximise box: ${motif[2]}"
  size_hints=$(xprop -id "$id" WM_NORMAL_HINTS)
  grep -qF "program specified minimum size: $width by $height" <<<"$size_hints" &&
    grep -qF "program specified maximum size: $width by $height" <<<"$size_hints" ||
    fail "$what: the size hints should fix the size at $width by $height: $size_hints"
  allowed=$(xprop -id "$id" _NET_WM_ALLOWED_ACTIONS)
  for action in CLOSE MOVE; do
    grep -q "_NET_WM_ACTION_$action\b" <<<"$allowed" || fail "$what: $action should be allowed: $allowed"
  done
  for action in MAXIMIZE_HORZ MAXIMIZE_VERT RESIZE; do
    grep -q "_NET_WM_ACTION_$action\b" <<<"$allowed" && fail "$what: $action should not be allowed: $allowed"
  done
  return 0
}
expect_fixed_size "$window" 502 223 "the main window"
read -r -a motif <<<"$(xprop -id "$window" _MOTIF_WM_HINTS | sed 's/.*= //; s/,/ /g')"
has_bits "${motif[1]}" 0x8 && has_bits "${motif[2]}" 0x20 ||
  fail "the main window should have a minimise function and box: ${motif[*]}"
grep -q "_NET_WM_ACTION_MINIMIZE\b" <<<"$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS)" ||
  fail "the main window should be allowed to minimise"
# A double click on the title bar, which maximises a window openbox may
# maximise, leaves this one as it was.
client_size() { xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'; }
read -r x y < <(xwininfo -id "$window" | awk '/Absolute upper-left X:/ {x=$4} /Absolute upper-left Y:/ {y=$4} END {print x, y}')
read -r _ _ frame_top _ <<<"$(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,/ /g')"
# Once openbox has handled the clicks (wm_caught_up), what it did is there
# to be seen.
xdotool mousemove "$((x + 100))" "$((y - frame_top / 2))" click --repeat 2 --delay 80 1
wm_caught_up
[ "$(client_size)" = 502x223 ] || fail "a double click on the title bar resized the window: $(client_size)"
xprop -id "$window" _NET_WM_STATE | grep -q MAXIMIZED && fail "the window was maximised"
wait_for 5 "the main window to be active after the title click" active_is "$main_title"
# Asked for by a pager or a key binding, full screen and maximised (which
# openbox grants whatever the hints say) are undone by the window: it stays
# where it was, at its size.
# Once openbox has handled the request (wm_caught_up), the window has had
# the state, and the window takes it back: the state, the size and the
# place it had come back within 5 seconds.
if [ -n "${2:-}" ]; then
  place() { xwininfo -id "$window" | awk '/Absolute upper-left/ { printf "%s ", $NF }'; }
  where=$(place)
  as_before() {
    ! xprop -id "$window" _NET_WM_STATE | grep -q "$1" && [ "$(client_size)" = 502x223 ] &&
      [ "$(place)" = "$where" ]
  }
  not_as_before() { fail "$*: $(xprop -id "$window" _NET_WM_STATE), $(client_size) at $(place)(was at $where)"; }
  for state in _NET_WM_STATE_FULLSCREEN _NET_WM_STATE_MAXIMIZED_VERT; do
    x_tool "$2" "$window" "$state"
    wm_caught_up
    x_test_timeout=not_as_before wait_for 5 "the window to undo $state" as_before "$state"
  done
  wait_for 5 "the main window to be active after the state requests" active_is "$main_title"
fi

# What a user does and sees in the window, the same in every edition, is the
# table of tests/cases (user_cases_e2e.sh runs it here). What follows is this
# edition's own: the windows' X properties, the clipboard's other offer of
# a text and its transfer in increments, and a program file at a long path.
key alt+F4
expect_exit "Alt+F4"

# --- a paste offered as text/plain;charset=utf-8 ----------------------------
# A clipboard owner may offer the text as desktop programs do, also as
# text/plain;charset=utf-8: a byte-order mark in it stays too, and the
# parser rejects it.
paste_target="text/plain;charset=utf-8"
start
key Tab Tab Tab Tab Tab Tab Tab  # Calculate to f, its text selected
put_clipboard '\xef\xbb\xbf5'
key ctrl+v Return
wait_for 10 "the box after a paste of a BOM and 5" active_is "$title"
expect_copy "the box after a paste of a BOM and 5" \
  "$(box_copy "$title" "'"$'\xef\xbb\xbf'"5' is not a valid floating point value.")" ctrl+c
# The error box, too, has a size the window manager cannot change.
box_window=$(xdotool getactivewindow)
expect_fixed_size "$box_window" "$(xwininfo -id "$box_window" | awk '/Width:/ { print $NF }')" \
  "$(xwininfo -id "$box_window" | awk '/Height:/ { print $NF }')" "the error box"
key Return
wait_for 10 "the main window after the box" active_is "$main_title"
key alt+F4
expect_exit "Alt+F4 after the paste"

# --- a long paste from an owner that offers only UTF8_STRING -----------------
# A text so long that it comes in increments (the INCR transfer): the mark
# at its start stays, and the paste keeps its first line.
paste_target=UTF8_STRING
{ printf '\xef\xbb\xbf5\n'; head -c 2000000 /dev/zero | tr '\0' x; } >"$work/long-paste"
start
key Tab Tab Tab Tab Tab Tab Tab  # Calculate to f, its text selected
clipboard_put -t UTF8_STRING "$work/long-paste"
sleep 0.2
key ctrl+v Return
wait_for 10 "the box after a long UTF8_STRING paste" active_is "$title"
expect_copy "the box after a long UTF8_STRING paste" \
  "$(box_copy "$title" "'$(printf '\xef\xbb\xbf5')' is not a valid floating point value.")" ctrl+c
key Return
wait_for 10 "the main window after the box" active_is "$main_title"
key alt+F4
expect_exit "Alt+F4 after the long paste"

# --- a program file at a path of more than 255 characters ---------------------
# Only the first 255 count: the title is the folder name at which they end.
# Left out under qemu-user, where the program copied to such a path did not
# show its error box; the cause is not yet found.
if [ -z "${KORVALT_EMULATED:-}" ]; then
  folder="B$(printf '%045d' 0 | tr 0 B)"
  long_dir="$work/$(printf "%0$((207 - ${#work}))d" 0 | tr 0 a)/$folder/$(printf '%072d' 0 | tr 0 c)"
  mkdir -p "$long_dir"
  cp "$bin" "$long_dir/korvalt"
  long_title="B$(printf '%045d' 0 | tr 0 b)"
  [ "${#long_dir}" -gt 255 ] && [ "${long_dir:255:1}" = / ] || fail "the long path is not cut after $folder"
  program_file=$bin
  bin="$long_dir/korvalt"
  start
  key Tab Tab Tab  # Calculate, Clear, Exit, n
  xdotool type "abc"
  key Return
  wait_for 10 "the error box of the long path" active_is "$long_title"
  expect_copy "the box of the long path" \
    "$(box_copy "$long_title" "'abc' is not a valid floating point value.")" ctrl+c
  key Return
  wait_for 10 "the main window after the box of the long path" active_is "$main_title"
  key alt+F4
  expect_exit "Alt+F4 at the long path"
  bin=$program_file
fi
echo "e2e: all checks passed"
