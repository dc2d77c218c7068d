#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real korvalt program in a Wayland session without X: a headless
# weston of its own, DISPLAY unset, WAYLAND_DISPLAY naming weston's socket.
# The program must start on Qt's wayland platform (no QT_QPA_PLATFORM set)
# and put its main window up: the client's own protocol trace
# (WAYLAND_DEBUG) shows the top-level window with the program's caption and
# a buffer attached to it, and the program is still running then; the
# top-level's app_id is the desktop entry's name ($KORVALT_APP_ID), by which
# a Wayland desktop matches the window to its menu entry.
#
#   wayland_e2e.sh [program]   program: $KORVALT_BIN, else the argument
#
# Exit code 77 (skipped) when weston is missing, except under CI=true.
set -euo pipefail

x_test_name="wayland e2e"
source "$(dirname "${BASH_SOURCE[0]}")/../support/x_test.sh"
x_test_program "${1:-}"
require weston
skip_if_missing
x_test_scratch

fail() {
  echo "wayland e2e: FAIL: $*" >&2
  for log in weston.log stderr; do
    [ -s "$work/$log" ] || continue
    echo "wayland e2e: $log (without the protocol trace):" >&2
    grep -v '^\[' "$work/$log" | sed 's/^/  /' >&2
  done
  exit 1
}

main_title="Korvalt V1.0"
export XDG_RUNTIME_DIR="$work/runtime" HOME="$work"
mkdir -p -m 700 "$XDG_RUNTIME_DIR"
unset DISPLAY QT_QPA_PLATFORM WAYLAND_SOCKET
# No session bus to find: the run talks to nothing outside.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"

weston --backend=headless-backend.so --socket=korvalt-e2e --width=1024 --height=768 \
  --idle-time=0 >"$work/weston.log" 2>&1 &
pids+=($!)
socket_up() { [ -S "$XDG_RUNTIME_DIR/korvalt-e2e" ]; }
wait_for 10 "weston's socket" socket_up

LC_ALL=C.UTF-8 WAYLAND_DISPLAY=korvalt-e2e WAYLAND_DEBUG=client "$bin" 2>"$work/stderr" &
program=$!
pids+=("$program")

# The top-level's id in the trace: "-> xdg_surface@N.get_toplevel(new id xdg_toplevel@M)".
toplevel() { sed -n 's/.*get_toplevel(new id \(xdg_toplevel@[0-9]*\)).*/\1/p' "$work/stderr" | head -n1; }
titled() {
  exited && fail "the program ended before showing its window"
  local id
  id=$(toplevel)
  [ -n "$id" ] && grep -qF -- "-> $id.set_title(\"$main_title\")" "$work/stderr"
}
wait_for 15 "the top-level window titled '$main_title'" titled
app_id=${KORVALT_APP_ID:?names the desktop entry}
grep -qF -- "-> $(toplevel).set_app_id(\"$app_id\")" "$work/stderr" ||
  fail "the top-level's app_id is not \"$app_id\": $(grep -F -- "-> $(toplevel).set_app_id" "$work/stderr" || echo none set)"
# A buffer attached to a surface after the top-level was made: the window's
# first frame.
drawn() {
  exited && fail "the program ended before drawing its window"
  awk -v id="$(toplevel)" 'index($0, "-> " id ".set_title") { t = 1 }
                          t && /-> wl_surface@[0-9]*\.attach\(wl_buffer@/ { found = 1 }
                          END { exit !found }' "$work/stderr"
}
wait_for 15 "a buffer attached to the window" drawn
sleep 0.5
exited && fail "the program ended after showing its window"

# Apart from the protocol trace, standard error stays empty.
if grep -v '^\[' "$work/stderr" | grep -q .; then fail "the program wrote to standard error"; fi
echo "wayland e2e: all checks passed"
