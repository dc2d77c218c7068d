#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The X session of the end-to-end tests (x_test.sh), started beside a user's
# own desktop: the user's session bus, accessibility bus, session manager,
# Wayland display and Qt settings do not reach it, what the test script set
# itself does, and an X server whose display does not open is replaced by
# a new one. The first "Xvfb" here names a display where no server listens,
# as a server that another one has taken the display from would.
#
# Exit code 77 (skipped) when a tool is missing, except under CI=true.
set -euo pipefail

# The user's desktop, as the test command may find it.
export DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/user-bus
export AT_SPI_BUS_ADDRESS=unix:path=/nonexistent/user-a11y-bus
export SESSION_MANAGER=local/user-host:@/tmp/.ICE-unix/1
export WAYLAND_DISPLAY=user-wayland-0 QT_STYLE_OVERRIDE=user-style XAUTHORITY=/nonexistent/Xauthority

x_test_name="x session"
source "$(dirname "${BASH_SOURCE[0]}")/x_test.sh"
require Xvfb openbox xprop xdotool
skip_if_missing
x_test_scratch
fail() { echo "x session: FAIL: $*" >&2; exit 1; }

# Set by the test script itself, after x_test.sh: kept.
export QT_QPA_PLATFORMTHEME=script-theme

# A display number no server has, from 900 up.
unused=900
while [ -e "/tmp/.X11-unix/X$unused" ] || [ -e "/tmp/.X$unused-lock" ]; do unused=$((unused + 1)); done
mkdir "$work/bin"
cat >"$work/bin/Xvfb" <<FAKE
#!/usr/bin/env bash
if [ ! -e "$work/bin/named" ]; then
  : >"$work/bin/named"
  echo "first server: display :$unused" >&2
  echo $unused >&3
  exec sleep 60
fi
exec $(command -v Xvfb) "\$@"
FAKE
chmod +x "$work/bin/Xvfb"

mkdir "$work/session"
PATH="$work/bin:$PATH" x_session_start "$work/session" 2>"$work/session.log" ||
  { cat "$work/session.log" >&2; fail "no session after a display that does not open"; }
[ "$DISPLAY" != ":$unused" ] || fail "the session kept the display that does not open"
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || fail "no window manager on $DISPLAY"
grep -q "display :$unused" "$work/session/xvfb.failures" ||
  fail "the first server's log was not kept: $(cat "$work/session/xvfb.failures")"

[ "$DBUS_SESSION_BUS_ADDRESS" = "unix:path=$work/session/no-bus" ] ||
  fail "the session bus is '$DBUS_SESSION_BUS_ADDRESS'"
for name in AT_SPI_BUS_ADDRESS SESSION_MANAGER WAYLAND_DISPLAY QT_STYLE_OVERRIDE XAUTHORITY; do
  [ -z "${!name+set}" ] || fail "the user's $name reached the session: '${!name}'"
done
[ "$QT_QPA_PLATFORMTHEME" = script-theme ] || fail "the script's own QT_QPA_PLATFORMTHEME was changed"
[ "$HOME" = "$work/session" ] && [ "$XDG_RUNTIME_DIR" = "$work/session/runtime" ] ||
  fail "HOME '$HOME' or XDG_RUNTIME_DIR '$XDG_RUNTIME_DIR' is not the session's"
echo "x session: all checks passed"
