#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The window as a screen reader sees it: the real korvalt program in an X
# server of its own (Xvfb with openbox), with a D-Bus session and an AT-SPI
# bus of its own, read and driven by an AT-SPI client (a11y_check.py), then
# read by Orca, whose debug log shows what it would speak.
#
#   a11y_test.sh PROGRAM
#
# Exit code 77 (skipped) when a tool is missing, except under CI=true.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
x_test_name=a11y
source "$(dirname "${BASH_SOURCE[0]}")/../support/x_test.sh"
x_test_program "${1:-}"

launcher=
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  [ -x "$candidate" ] && launcher=$candidate && break
done
require Xvfb openbox xdotool xprop dbus-daemon
[ -n "$launcher" ] || missing+=(at-spi-bus-launcher)
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || missing+=(python3-pyatspi)
skip_if_missing
x_test_scratch

fail() {
  echo "a11y: FAIL: $*" >&2
  for log in stderr bus-launcher.log; do
    if [ -s "$work/$log" ]; then
      echo "a11y: $log:" >&2
      sed 's/^/  /' "$work/$log" >&2
    fi
  done
  exit 1
}

# --- X server, window manager, session bus, accessibility bus -------------------
unset WAYLAND_DISPLAY QT_QPA_PLATFORM AT_SPI_BUS_ADDRESS
export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=0
x_session_start "$work" || fail "no X server with openbox"

dbus-daemon --session --nofork --nopidfile --address="unix:path=$work/bus" \
  --print-address=3 3>"$work/bus-address" 2>"$work/dbus.log" &
pids+=($!)
bus_ready() { [ -s "$work/bus-address" ]; }
wait_for 10 "the session bus" bus_ready
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/bus"

"$launcher" --launch-immediately >"$work/bus-launcher.log" 2>&1 &
pids+=($!)
a11y_bus_ready() {
  timeout 5 dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress >/dev/null 2>&1
}
wait_for 10 "the accessibility bus" a11y_bus_ready

# --- the program -----------------------------------------------------------------
# Qt's bridge to AT-SPI starts when the bus says a screen reader wants it;
# this asks for it directly.
LC_ALL=C.UTF-8 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$bin" 2>"$work/stderr" &
program=$!
pids+=("$program")
wait_for 15 "the main window to be active" active_is "Korvalt V1.0"

# The AT-SPI clients have deadlines (x_tool): a call that the bus never
# answers fails the test instead of hanging it.
x_tool_seconds=120 x_tool /usr/bin/python3 "$here/a11y_check.py" "$program" ||
  fail "the AT-SPI checks failed"

# --- what Orca says ------------------------------------------------------------
# The checks above leave n = 12, the results empty and the focus on Расчет.
# Orca speaks nowhere here, but its debug log holds every phrase it would.
if ! command -v orca >/dev/null 2>&1; then
  echo "a11y: orca is not installed: speech not checked" >&2
  if [ "${CI:-}" = true ]; then exit 1; fi
  echo "a11y: all AT-SPI checks passed"
  exit 0
fi
# Orca runs once per user: one that sees another Orca of the user (its
# launcher asks pgrep) refuses to start. This one runs in a process
# namespace of its own (unshare, a user namespace mapping the user to
# itself), where it sees only itself, so the user's own screen reader is
# neither seen nor touched, and test runs side by side need not take turns.
# Where the system allows no such namespace, test runs take turns through
# a lock, which Orca inherits and so holds until it has ended; an Orca that
# runs without the lock is the user's own, and is left alone: speech is not
# checked then. An Orca that has ended lets the lock go before it is reaped,
# and a new one takes the zombie for a running Orca: the test waits until it
# is gone.
orca_namespace=()
if unshare --user --map-current-user --pid --mount-proc --kill-child true 2>/dev/null; then
  orca_namespace=(unshare --user --map-current-user --pid --mount-proc --kill-child)
else
  exec {orca_lock}>"${TMPDIR:-/tmp}/korvalt-a11y-orca-$(id -u).lock"
  flock -w 120 "$orca_lock" || fail "another test's Orca held the lock for 2 minutes"
  ended_orca_reaped() { ! pgrep -u "$(id -u)" -r Z -x orca >/dev/null; }
  wait_for 10 "an ended Orca to be reaped" ended_orca_reaped
  if pgrep -u "$(id -u)" -x orca >/dev/null; then
    echo "a11y: an Orca of this user is running and is not replaced: speech not checked" >&2
    if [ "${CI:-}" = true ]; then exit 1; fi
    echo "a11y: all AT-SPI checks passed"
    exit 0
  fi
fi
# Orca writes its log line by line only to a terminal: it runs on one that
# `script` opens, which copies everything to orca.log as it comes.
# In the namespace Orca itself is its first process, which every process
# left there (its speech server) falls to, and whose end ends them all.
script -qfec "${orca_namespace[*]} orca -u '$work/orca-prefs' --debug-file /dev/tty" \
  "$work/orca.log" >/dev/null 2>&1 </dev/null &
pids+=($!)
# What Orca has said so far, one phrase a line.
said() { grep -ao "SPEECH OUTPUT: '[^']*'" "$work/orca.log" 2>/dev/null | cut -c16- || true; }
orca_started() { said | grep -qxF "'Screen reader on.'"; }
wait_for 60 "Orca to start" orca_started

# step PATTERN ACTION...: runs ACTION and waits until Orca says a phrase
# matching the extended regular expression PATTERN (quotes included).
step() {
  local pattern=$1 before
  shift
  before=$(said | wc -l)
  "$@"
  local deadline=$((SECONDS + 20))
  until said | tail -n +"$((before + 1))" | grep -qE "^$pattern\$"; do
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "a11y: Orca said after '$*':" >&2
      said | tail -n +"$((before + 1))" | sed 's/^/  /' >&2
      fail "after '$*' Orca did not say $pattern"
    fi
    sleep 0.1
  done
}
focus() { x_tool_seconds=60 x_tool /usr/bin/python3 "$here/a11y_focus.py" "$program" "$1"; }
quoted() { printf "'%s'" "${1//./\\.}"; }
# The phrase of a box holding TEXT, whole: the text and "." (" selected."
# when the box gets its selection back with the focus).
box() { printf "'%s( selected)?\\.'" "${1//./\\.}"; }

# Each box is reached from a button, so Orca speaks its whole phrase: the
# group, the box's name and role, then its text.
step "$(box 0.0003)" focus "Площадь полюса S, кв. м"
step "$(quoted "Расчет push button.")" focus "Расчет"
step "$(box 500)" focus "Число витков катушки N"
step "$(quoted "Расчет push button.")" focus "Расчет"
step "'return '" xdotool key --clearmodifiers Return
step "$(box 7.637)" focus "Действ. значение, В"
step "$(quoted "Расчет push button.")" focus "Расчет"
step "$(box 10.8)" focus "Амплитуда, В"
echo "a11y: all checks passed"
