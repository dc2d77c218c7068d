#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real korvalt program in an X server of its own (Xvfb with openbox), as
# the desktop shell meets it: where the window opens, that an idle program
# never wakes, that the command line changes nothing, and that a Wayland
# session still gets the X11 window, and that without a session bus the
# program launches none.
#
#   shell_e2e.sh [program]   program: $KORVALT_BIN, else the argument
#
# Exit code 77 (skipped) when a tool is missing, except under CI=true.
set -euo pipefail

x_test_name="shell e2e"
x_test_timeout=fatal  # fail counts and goes on; a wait that times out ends the run
source "$(dirname "${BASH_SOURCE[0]}")/../support/x_test.sh"
x_test_program "${1:-}"
require Xvfb openbox xdotool xprop xwininfo xwd xev dbus-launch
skip_if_missing
x_test_scratch

failures=0
fail() {
  echo "shell e2e: FAIL: $*" >&2
  failures=$((failures + 1))
}
fatal() {
  fail "$@"
  if [ -s "$work/stderr" ]; then
    echo "shell e2e: the program's standard error:" >&2
    sed 's/^/  /' "$work/stderr" >&2
  fi
  exit 1
}

# --- the X server and the window manager ------------------------------------
screen_w=1024 screen_h=768
# No session bus: nothing from outside talks to the program while it idles.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"
unset WAYLAND_DISPLAY XDG_SESSION_TYPE QT_QPA_PLATFORM
x_session_start "$work" "${screen_w}x${screen_h}x24" || fatal "no X server with openbox"

main_title="Korvalt V1.0"

# start [VAR=VALUE...] [-- ARGUMENTS...]: runs the program with ENV and the
# ARGUMENTS and waits for its window to be active; sets program and window.
start() {
  local vars=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do vars+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  env LC_ALL=C.UTF-8 "${vars[@]}" "$bin" "$@" 2>"$work/stderr" &
  program=$!
  pids+=("$program")
  wait_for 15 "the main window to be active" active_is "$main_title"
  window=$(xdotool getactivewindow)
}

# What a program that does not end is doing: whether its window is still
# there, and where each of its threads waits.
hung_state() {
  local task
  echo "window $window $(xwininfo -id "$window" >/dev/null 2>&1 && echo "still exists" || echo "is gone");" \
    "active window: '$(active_name)'"
  for task in /proc/"$program"/task/*; do
    echo "thread ${task##*/} ($(cat "$task/comm" 2>/dev/null)): state $(awk '{ print $3 }' "$task/stat" 2>/dev/null)," \
      "waits in $(cat "$task/wchan" 2>/dev/null), syscall $(cut -d' ' -f1 "$task/syscall" 2>/dev/null)"
  done
}

fatal_hung() { fatal "$1; $(hung_state)"; }

# stop WHAT: closes the window with Alt+F4; the program ends with exit code 0.
# WHAT names the start in the report of a program that does not end.
stop() {
  xdotool key --clearmodifiers alt+F4
  x_test_timeout=fatal_hung wait_for 10 "the program to end after Alt+F4 ($1)" exited
  local rc=0
  wait "$program" || rc=$?
  [ "$rc" -eq 0 ] || fail "exit code after Alt+F4: $rc"
}

# The outer frame of the window: "left top width height".
frame_of() {
  local info extents
  info=$(xwininfo -id "$window")
  extents=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ' ')
  [ -n "$extents" ] || { echo "no frame"; return; }
  local l r t b x y w h
  IFS=, read -r l r t b <<<"$extents"
  x=$(awk '/Absolute upper-left X/ { print $NF }' <<<"$info")
  y=$(awk '/Absolute upper-left Y/ { print $NF }' <<<"$info")
  w=$(awk '/Width:/ { print $NF }' <<<"$info")
  h=$(awk '/Height:/ { print $NF }' <<<"$info")
  echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}

# Whether the frame is centred on the screen.
frame_centred() {
  local fl ft fw fh
  read -r fl ft fw fh <<<"$(frame_of)"
  [ "$fl $ft" = "$(((screen_w - fw) / 2)) $(((screen_h - fh) / 2))" ]
}

# The frame is centred on the screen (once the window manager has framed
# the window and the program has answered that), and the client area keeps
# its size.
expect_centred() {
  local deadline=$((SECONDS + 5))
  until frame_centred; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      fail "$1: frame $(frame_of) is not centred on the ${screen_w}x${screen_h} screen"
      break
    fi
    sleep 0.05
  done
  local size
  size=$(xwininfo -id "$window" | awk '/Width:/ { w = $NF } /Height:/ { h = $NF } END { print w "x" h }')
  [ "$size" = 502x223 ] || fail "$1: client area $size, expected 502x223"
}

# Wake-ups of every thread of the program, and its CPU time in clock ticks.
wakeups() {
  cat /proc/"$program"/task/*/status 2>/dev/null |
    awk '/^(voluntary|nonvoluntary)_ctxt_switches/ { n += $2 } END { print n }'
}
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$program/stat"; }

# The pixels of the client area, once the window is painted.
pixels() { wait_painted "$window"; }

# The X window that the window manager made to frame $window: the child of
# the root that holds it.
root_id=$(($(xwininfo -root | awk '/Window id:/ { print $4 }')))
frame_window() {
  local w=$window parent
  while parent=$(xwininfo -id "$w" -tree | awk '/Parent window id:/ { print $4 }') &&
    [ -n "$parent" ] && [ $((parent)) -ne "$root_id" ]; do
    w=$parent
  done
  printf '0x%x' "$((w))"
}

# The window manager's moves of top-level windows, as xev reports them; a
# change of a root property shows when xev is listening.
xev -root -event substructure -event property >"$work/xev.log" 2>&1 &
pids+=($!)
xev_ready() {
  xprop -root -f KORVALT_E2E_PROBE 8s -set KORVALT_E2E_PROBE 1
  grep -q PropertyNotify "$work/xev.log"
}
wait_for 5 "xev to listen" xev_ready

# The positions of FRAME (an X window id in hex) from its mapping on: the
# first line is where it was mapped, then one line per later move.
positions_from_mapping() {
  awk -v frame="$1" '
    /^[A-Za-z]+ event,/ { type = $1; next }
    index($0, "window " frame ",") == 0 { next }
    type == "ConfigureNotify" { match($0, /\([-0-9]+,[-0-9]+\)/); at = substr($0, RSTART, RLENGTH)
                                if (mapped) print at }
    type == "MapNotify" && !mapped { mapped = 1; print at }
  ' "$work/xev.log"
}

# --- a plain start: centred, then idle --------------------------------------
start
expect_centred "plain start"
# The pictures are compiled in and read by Qt's own XPM reader: no
# image-format plugin is loaded for them.
plugins=$(grep -o '[^ ]*/imageformats/[^ ]*' "/proc/$program/maps" | sort -u || true)
[ -z "$plugins" ] || fail "image-format plugins loaded at start-up: $(tr '\n' ' ' <<<"$plugins")"
# The window opens where it stays: its frame is not moved once it is mapped.
frame=$(frame_window)
mapped_positions=$(positions_from_mapping "$frame")
[ -n "$mapped_positions" ] || fail "xev saw no mapping of the frame $frame"
[ "$(sort -u <<<"$mapped_positions" | wc -l)" -eq 1 ] ||
  fail "the frame moved after it was mapped: $(tr '\n' ' ' <<<"$mapped_positions")"

# From the moment the window is active nothing wakes the program: no timer,
# no polling. A short settling time lets the window manager's last notices
# of the new window arrive; the watch then covers the seconds in which a
# start-up timer would fire.
sleep 0.3
before_wakeups=$(wakeups) before_ticks=$(cpu_ticks)
sleep 3
after_wakeups=$(wakeups) after_ticks=$(cpu_ticks)
[ "$after_wakeups" -eq "$before_wakeups" ] ||
  fail "the idle program woke $((after_wakeups - before_wakeups)) times in 3 s after start-up"
[ "$after_ticks" -eq "$before_ticks" ] ||
  fail "the idle program used $((after_ticks - before_ticks)) clock ticks in 3 s after start-up"

# The user's own move is kept: no late centring takes the window back.
xdotool windowmove "$window" 40 30
moved() { ! frame_centred; }
wait_for 5 "the window to move" moved
sleep 0.2
moved_to=$(frame_of)
sleep 1
[ "$(frame_of)" = "$moved_to" ] || fail "the moved window did not stay at $moved_to: $(frame_of)"
stop "plain start"

start
plain=$(pixels)
wm_class=$(xprop -id "$window" WM_CLASS)
stop "the pixels"

# --- a program file with a Cyrillic name ---------------------------------------
# WM_CLASS is a Latin-1 property: a letter outside Latin-1 is written as
# "?", not as the bytes of its UTF-8 form.
mkdir "$work/cyrillic"
cp "$bin" "$work/cyrillic/Калькулятор"
program_file=$bin
bin="$work/cyrillic/Калькулятор"
start
cyrillic_class=$(xprop -id "$window" WM_CLASS)
[ "$cyrillic_class" = 'WM_CLASS(STRING) = "???????????", "???????????"' ] ||
  fail "WM_CLASS of a Cyrillic file name: $cyrillic_class"
stop "a Cyrillic name"
bin=$program_file

# --- the command line changes nothing ---------------------------------------
mkdir "$work/plugins"
start -- -reverse -style windows -qwindowtitle Other -platform offscreen \
  -platformpluginpath "$work/plugins" -display :99 -geometry 100x100+0+0 -name other \
  -stylesheet "$work/none.qss" -widgetcount --reverse
[ "$(xprop -id "$window" WM_CLASS)" = "$wm_class" ] ||
  fail "WM_CLASS with arguments: $(xprop -id "$window" WM_CLASS), without: $wm_class"
expect_centred "start with arguments"
[ "$(pixels)" = "$plain" ] || fail "the window with arguments looks different from the plain one"
stop "arguments"
[ ! -s "$work/stderr" ] || fail "standard error with arguments: $(cat "$work/stderr")"

# --- no session bus at all ------------------------------------------------------
# Nothing announces a bus and none listens in XDG_RUNTIME_DIR: the program
# runs without one, and launches none (dbus-launch would note a bus it
# started for this display under $HOME/.dbus/session-bus).
launched_buses() { cat "$HOME"/.dbus/session-bus/* 2>/dev/null | sed -n 's/^DBUS_SESSION_BUS_PID=//p' || true; }
x_test_at_exit() {  # a bus launched for the program is ended with the test
  local pid
  for pid in $(launched_buses); do kill "$pid" 2>/dev/null || true; done
}
saved_bus=$DBUS_SESSION_BUS_ADDRESS
unset DBUS_SESSION_BUS_ADDRESS
start
stop "no session bus"
export DBUS_SESSION_BUS_ADDRESS=$saved_bus
buses=$(launched_buses)
[ -z "$buses" ] || fail "without a session bus the program launched one (dbus-daemon $buses)"

# --- no XDG_RUNTIME_DIR --------------------------------------------------------
# Started from a menu of a session without a runtime folder, the program
# writes nothing on standard error (Qt would warn that it takes one in /tmp).
saved_runtime=$XDG_RUNTIME_DIR
unset XDG_RUNTIME_DIR
start
stop "no XDG_RUNTIME_DIR"
export XDG_RUNTIME_DIR=$saved_runtime
[ ! -s "$work/stderr" ] || fail "standard error without XDG_RUNTIME_DIR: $(cat "$work/stderr")"

# --- a screen the X server does not have --------------------------------------
# The server answers, but has screen 0 alone: the start fails with a report
# that says so, before Qt is started.
# SCREEN|NAMED: DISPLAY asks for screen SCREEN, which the report names as
# NAMED (a number too long for an int is not wrapped).
for row in '5|5' '99999999999|99999999999' '007|7'; do
  screen=${row%%|*} named=${row#*|}
  rc=0
  env -u QT_QPA_PLATFORM DISPLAY="${DISPLAY%.*}.$screen" timeout 30 "$bin" >"$work/screen.out" \
    2>"$work/screen.err" || rc=$?
  [ "$rc" -eq 1 ] || fail "DISPLAY ${DISPLAY%.*}.$screen: exit code $rc (expected 1)"
  grep -qxF "Cannot open the X display \"${DISPLAY%.*}.$screen\": the X server has no screen $named." \
    "$work/screen.err" || fail "DISPLAY ${DISPLAY%.*}.$screen: the report reads: $(cat "$work/screen.err")"
done

# --- no thread can be started -------------------------------------------------
# Every new thread's stack (as large as the stack limit) is beyond the
# address-space limit, as when memory is short. Qt only warns when a thread
# it needs does not start, and waits for it for ever; the program reports
# the failure and ends instead. The sanitizers' runtime needs more address
# space than any such limit leaves, so an instrumented build skips this, and
# so does an emulated one (the emulator's own threads fail first).
if ! grep -qa __asan_init "$bin" && [ -z "${KORVALT_EMULATED:-}" ]; then
  rc=0
  (
    ulimit -v 4000000 -s 8000000
    exec env -u QT_QPA_PLATFORM timeout 30 "$bin" >"$work/thread.out" 2>"$work/thread.err"
  ) || rc=$?
  [ "$rc" -eq 1 ] || fail "no thread to be had: exit code $rc (expected 1; 124: it hung)"
  grep -qE "^Exception EThreadError in module $(basename "$bin") at [0-9A-F]{8}\.\$" \
    "$work/thread.err" && grep -qxF "A thread could not be started (Resource temporarily unavailable)." \
    "$work/thread.err" || fail "no thread to be had: the report reads: $(cat "$work/thread.err")"
fi

# --- a Wayland session: the window still opens on X11 and is centred ---------
start XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=korvalt-no-compositor
expect_centred "Wayland session"
stop "Wayland session"

[ "$failures" -eq 0 ] || exit 1
echo "shell e2e: all checks passed"
