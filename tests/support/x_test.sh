# SPDX-License-Identifier: MIT
# Shared by the end-to-end and accessibility scripts, which drive the real
# program in an X server of their own with the openbox window manager, in a
# scratch home. Source it from a bash script that runs with
# set -euo pipefail, after setting x_test_name (the prefix of its messages).
# The script defines fail MESSAGE (report and exit 1); wait_for calls it, or
# the function named by x_test_timeout.
# shellcheck source=../../scripts/lib.sh
source "$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/scripts/lib.sh"

x_test_name=${x_test_name:-test}

# x_test_program ARGUMENT: sets bin to the program to test, $KORVALT_BIN or
# else ARGUMENT; exits 1 when that is not an executable file.
x_test_program() {
  bin=${KORVALT_BIN:-${1:-}}
  if [ -z "$bin" ] || [ ! -x "$bin" ]; then
    echo "$x_test_name: no program to run (set KORVALT_BIN): '$bin'" >&2
    exit 1
  fi
}

# require TOOL...: notes each TOOL that is not on PATH in missing (a program
# file: the X tools are functions of the same names here).
missing=()
require() {
  local tool
  for tool in "$@"; do type -P "$tool" >/dev/null 2>&1 || missing+=("$tool"); done
}

# skip_if_missing: with anything in missing, exits 77 (skipped), or 1 under
# CI=true, where a missing tool is a failure.
skip_if_missing() {
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "$x_test_name: missing ${missing[*]} (scripts/setup.sh installs them)" >&2
  if [ "${CI:-}" = true ]; then exit 1; fi
  exit 77
}

# x_test_scratch: work, a scratch directory, and pids, the processes the
# script starts; at exit these are ended and waited for, then the script's
# own x_test_at_exit runs (if it defines one), then the X session ends, then
# work is removed.
x_test_scratch() {
  work=$(mktemp -d)
  pids=()
  trap x_test_cleanup EXIT
}
x_test_cleanup() {
  local rc=$? pid
  if [ -s "$work/x_tool.stuck" ]; then
    echo "$x_test_name: FAIL: $(head -n 1 "$work/x_tool.stuck")" >&2
    rc=1
  fi
  for pid in "${pids[@]}"; do end_process "$pid"; done
  if declare -F x_test_at_exit >/dev/null; then x_test_at_exit; fi
  x_session_stop
  rm -rf "$work"
  exit "$rc"
}

# x_tool TOOL ARGUMENT...: runs the X tool TOOL with a deadline,
# x_tool_seconds (30); one that does not end by then (an X client that
# waits for an answer that never comes) is killed, and the test fails,
# naming it (through the function named by x_tool_timeout, when set). The
# tools that the tests drive the X server with are run so under their own
# names (the functions below).
# A tool stuck in a command substitution fails only that: it is also noted
# in work/x_tool.stuck, which x_tool_check (run by wait_for, after each
# step of a case, and at exit) turns into a failure of the test.
x_tool_seconds=30
x_tool() {
  local rc=0
  timeout -k 2 "$x_tool_seconds" "$@" || rc=$?
  # timeout's 124 (ended by SIGTERM) and 137 (SIGKILL, after -k).
  if [ "$rc" -eq 124 ] || [ "$rc" -eq 137 ]; then
    local what="'$*' did not end within $x_tool_seconds s"
    if [ -n "${work:-}" ]; then printf '%s\n' "$what" >>"$work/x_tool.stuck"; fi
    "${x_tool_timeout:-fail}" "$what"
  fi
  return "$rc"
}
x_tool_check() {
  [ -n "${work:-}" ] && [ -s "$work/x_tool.stuck" ] || return 0
  local what
  what=$(head -n 1 "$work/x_tool.stuck")
  rm -f "$work/x_tool.stuck"
  "${x_tool_timeout:-fail}" "$what"
}
xdotool() { x_tool xdotool "$@"; }
xprop() { x_tool xprop "$@"; }
xwininfo() { x_tool xwininfo "$@"; }
xwd() { x_tool xwd "$@"; }

# wait_for SECONDS DESCRIPTION COMMAND...: runs COMMAND every 50 ms until it
# succeeds; after SECONDS the test fails.
wait_for() {
  local seconds=$1 what=$2
  shift 2
  # An emulated program (qemu-user) runs several times slower.
  [ -z "${KORVALT_EMULATED:-}" ] || seconds=$((seconds * 4))
  local deadline=$((SECONDS + seconds))
  until x_tool_check && "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || "${x_test_timeout:-fail}" "timed out waiting for $what"
    sleep 0.05
  done
}

# The user's own session, as this script found it: x_session_start puts
# the test's own in place of whatever of it is still there, so that nothing
# the tests start reaches the user's session bus, accessibility bus, session
# manager, Wayland compositor or settings, and nothing of the user's reaches
# them. A variable that the test script set itself is left as it set it.
x_test_user_session=()
for x_test_var in DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS SESSION_MANAGER XAUTHORITY \
  WAYLAND_DISPLAY WAYLAND_SOCKET XDG_SESSION_TYPE XDG_CURRENT_DESKTOP DESKTOP_SESSION \
  QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE GTK_MODULES; do
  if [ -n "${!x_test_var+set}" ]; then x_test_user_session+=("$x_test_var=${!x_test_var}"); fi
done
unset x_test_var

# x_session_private DIRECTORY: replaces what is left of the user's session
# (above): the session bus by one that is not there (DIRECTORY/no-bus, so
# that no program starts a bus of its own either), the rest unset.
x_session_private() {
  local entry name
  for entry in "${x_test_user_session[@]}"; do
    name=${entry%%=*}
    [ "${!name+set}" = set ] && [ "$name=${!name}" = "$entry" ] || continue
    if [ "$name" = DBUS_SESSION_BUS_ADDRESS ]; then
      export DBUS_SESSION_BUS_ADDRESS="unix:path=$1/no-bus"
    else
      unset "$name"
    fi
  done
  [ -n "${DBUS_SESSION_BUS_ADDRESS+set}" ] || export DBUS_SESSION_BUS_ADDRESS="unix:path=$1/no-bus"
}

# x_session_start DIRECTORY [SCREEN]: starts Xvfb (xvfb_start, which exports
# DISPLAY), points HOME and the XDG folders into DIRECTORY, so that openbox
# reads its stock settings (Alt+F4 closes the active window) and nothing is
# written outside, puts the test's own session in place of the user's
# (x_session_private), then starts openbox and returns once it manages the
# screen. A display that openbox cannot open is given up for a new X server,
# three times at most. Returns 1, with the server's and openbox's logs on
# standard error, when they do not come up within 10 seconds.
openbox_pid=
x_session_start() {
  local dir=$1 attempt i
  export HOME="$dir" XDG_CONFIG_HOME="$dir/config" XDG_CACHE_HOME="$dir/cache"
  export XDG_DATA_HOME="$dir/data" XDG_RUNTIME_DIR="$dir/runtime"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  x_session_private "$dir"
  # One record of the servers given up, over every attempt: a display that
  # openbox cannot open starts the search for a server anew.
  : >"$dir/xvfb.failures"
  for attempt in 1 2 3; do
    xvfb_start "$dir" "${2:-1024x768x24}" || return 1
    openbox >"$dir/openbox.log" 2>&1 &
    openbox_pid=$!
    for ((i = 0; i < 200; i++)); do
      if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
        keyboard_in_use
        return 0
      fi
      kill -0 "$openbox_pid" 2>/dev/null || break
      sleep 0.05
    done
    {
      echo "openbox on $DISPLAY (attempt $attempt) did not start:"
      cat "$dir/openbox.log"
      echo "the X server's log:"
      cat "$dir/xvfb.log"
    } >&2
    end_process "$openbox_pid"
    openbox_pid=
    xvfb_stop
    grep -q 'Failed to open the display' "$dir/openbox.log" || break
  done
  echo "openbox did not start" >&2
  return 1
}

# keyboard_in_use: the first key press that xdotool makes on a new server
# comes from another device (XTEST's) than the server's own keyboard, and
# the keyboard map changes with it: openbox then takes its key bindings
# away and binds them again, and an Alt+F4 that comes in between reaches
# the program instead, which ignores it. One Shift, before any program
# runs, makes that change; wm_caught_up waits until openbox has bound its
# keys again.
keyboard_in_use() {
  xdotool key shift
  wm_caught_up
}

# wm_caught_up: returns once the window manager has handled what came before
# it (a change of the keyboard map, say): it is asked for one desktop more
# and then for as many as before, and each answer is waited for. No window
# moves or loses the focus.
wm_caught_up() {
  local count
  desktops() { xprop -root _NET_NUMBER_OF_DESKTOPS | sed -n 's/.* = //p'; }
  desktops_are() { [ "$(desktops)" = "$1" ]; }
  count=$(desktops)
  [ -n "$count" ] || fail "the window manager names no number of desktops"
  xdotool set_num_desktops $((count + 1))
  wait_for 10 "the window manager to add a desktop" desktops_are $((count + 1))
  xdotool set_num_desktops "$count"
  wait_for 10 "the window manager to take the desktop away" desktops_are "$count"
}

# keyboard_gives TEXT: every character of TEXT is on a key of the keyboard
# map: one that is not is bound to a key code of its own, for the rest of
# the session (x_keymap.py), and the window manager has then bound its keys
# again (a new map makes it). Typed by xdotool, such a character then needs
# no key bound for the moment, which a busy program may look up too late.
x_test_support_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
keyboard_gives() {
  local bound
  bound=$(x_tool /usr/bin/python3 "$x_test_support_dir/x_keymap.py" "$1") ||
    fail "the keys for '$1' could not be bound"
  [ "$bound" = 0 ] || wm_caught_up
}

# x_session_stop: ends openbox, then the X server.
x_session_stop() {
  if [ -n "$openbox_pid" ]; then
    end_process "$openbox_pid"
    openbox_pid=
  fi
  xvfb_stop
}

# --- driving the program and reading it back ---------------------------------
# The name of the active window, and whether it is $1. A window counts as
# active once it also holds the input focus: openbox leaves
# _NET_ACTIVE_WINDOW naming a window that has closed, and the X server may
# give the next program's window the very same id, so the property alone
# can name a window that openbox has not yet managed, and keys sent to it
# then reach nobody.
active_name() {
  local active
  active=$(xdotool getactivewindow 2>/dev/null) &&
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$active" ] &&
    xdotool getwindowname "$active" 2>/dev/null || true
}
active_is() { [ "$(active_name)" = "$1" ]; }

# key KEYS...: real key presses, with no modifier left held down.
key() { xdotool key --clearmodifiers "$@"; }

# window_pixels WINDOW: a checksum of the pixels of WINDOW's client area (the
# header of the dump names the window and its place, which may differ).
window_pixels() {
  local dump header
  dump=$(mktemp)
  xwd -silent -id "$1" >"$dump"
  header=$(od -An -N4 -tu1 "$dump" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }')
  tail -c +"$((header + 1))" "$dump" | md5sum | cut -d' ' -f1
  rm -f "$dump"
}

# wait_painted WINDOW: waits until WINDOW looks the same in two grabs 0.2 s
# apart, so that a busy machine's late first paint is over; prints the
# checksum of its pixels then.
wait_painted() {
  local before after
  before=$(window_pixels "$1")
  painted() {
    sleep 0.2
    after=$(window_pixels "$1")
    [ "$after" = "$before" ] || { before=$after; return 1; }
  }
  wait_for 10 "the window to be painted" painted "$1"
  printf '%s\n' "$after"
}

# clipboard_read: what the clipboard holds; fails when no owner gives it. A
# clipboard owner that does not answer (a program stuck in a box) must not
# hang the test.
clipboard_read() { timeout 5 xclip -o -selection clipboard 2>/dev/null; }
# clipboard: the same, nothing when there is none.
clipboard() { clipboard_read || true; }

# clipboard_put XCLIP-ARGUMENT...: xclip -i with the clipboard selection and
# these arguments (the text on standard input, or a file). xclip stays on
# in the background, serving the text, until another client takes the
# clipboard: it must not keep the caller's output open, which a command
# substitution would wait for to its end.
clipboard_put() {
  x_tool xclip -selection clipboard -i "$@" >/dev/null 2>>"$work/xclip.log"
}

# copy KEYS...: presses KEYS (which end in a copy) and prints what the
# clipboard then holds. A marker put there first shows when the copy is in;
# a clipboard that cannot be read is not taken for a copy.
copy_count=0
copy() {
  copy_count=$((copy_count + 1))
  local marker="e2e-marker-$copy_count"
  printf '%s' "$marker" | clipboard_put
  clipboard_is() { [ "$(clipboard)" = "$1" ]; }
  clipboard_is_not() { local got; got=$(clipboard_read) && [ "$got" != "$1" ]; }
  wait_for 5 "the marker in the clipboard" clipboard_is "$marker"
  key "$@"
  wait_for 5 "a copy after '$*'" clipboard_is_not "$marker"
  clipboard
}

# expect_copy WHAT EXPECTED KEYS...: copy KEYS gives EXPECTED, else the test
# fails.
expect_copy() {
  local what=$1 expected=$2
  shift 2
  local got
  got=$(copy "$@")
  [ "$got" = "$expected" ] || fail "$what: expected '$expected', got '$got'"
}

# title_of FILE: the program's title for a program file named FILE: the name
# cut at its first ".", lower-cased after the first character, which keeps
# its case (CALC.old.EXE gives Calc, korvalt gives korvalt).
title_of() {
  local name=${1%%.*}
  printf '%s%s' "${name:0:1}" "$(printf '%s' "${name:1}" | tr '[:upper:]' '[:lower:]')"
}

# exited: the process $program has ended. An ended process stays a zombie
# until it is waited for.
exited() {
  local stat
  stat=$(cat "/proc/$program/stat" 2>/dev/null) || return 0
  [[ $stat =~ ^[0-9]+\ \(.*\)\ Z ]]
}

# expect_exit_code CODE [AFTER]: the process $program ends (after AFTER,
# what the user did), with exit code CODE, else the test fails.
expect_exit_code() {
  local after=${2:+ after $2}
  wait_for 10 "the program to end$after" exited
  local rc=0
  wait "$program" || rc=$?
  [ "$rc" -eq "$1" ] || fail "exit code${after:+$after:} $rc, not $1"
}

# put_clipboard BYTES: the clipboard holds BYTES (printf escapes), offered
# as $paste_target (UTF8_STRING unless set).
put_clipboard() {
  # shellcheck disable=SC2059
  printf "$1" | clipboard_put -t "${paste_target:-UTF8_STRING}"
  sleep 0.2
}

# expect_first_line_pastes ED: the focus in Ed, which shows ED for f = 5,
# pastes into f (Shift+Tab from Ed) each text whose first line is "5" over
# a typed "9", and calculates: f holds "5" and Ed shows ED again.
expect_first_line_pastes() {
  local pasted
  for pasted in '5\n6' '5\nabc' '5\x006' '5\r\n6' '5\r6'; do
    put_clipboard "$pasted"
    key shift+Tab  # Ed back to f
    xdotool type "9"  # what a paste that failed would leave
    key ctrl+a ctrl+v Return
    expect_copy "f after a paste of '$pasted'" "5" ctrl+a ctrl+c
    expect_copy "Ed after a paste of '$pasted'" "$1" Tab ctrl+c
  done
}
