# Shared by the end-to-end and accessibility scripts: an X server of their
# own with the openbox window manager, in a scratch home. Source it from a
# bash script that runs with set -euo pipefail.
# shellcheck source=../../scripts/lib.sh
source "$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/scripts/lib.sh"

# x_session_start DIRECTORY [SCREEN]: starts Xvfb (xvfb_start, which exports
# DISPLAY), points HOME and the XDG folders into DIRECTORY, so that openbox
# reads its stock settings (Alt+F4 closes the active window) and nothing is
# written outside, then starts openbox and returns once it manages the
# screen. Returns 1, with the server's or openbox's log on standard error,
# when either does not come up within 10 seconds.
openbox_pid=
x_session_start() {
  local dir=$1 i
  xvfb_start "$dir" "${2:-1024x768x24}" || return 1
  export HOME="$dir" XDG_CONFIG_HOME="$dir/config" XDG_CACHE_HOME="$dir/cache"
  export XDG_DATA_HOME="$dir/data" XDG_RUNTIME_DIR="$dir/runtime"
  mkdir -p -m 700 "$XDG_RUNTIME_DIR"
  openbox >"$dir/openbox.log" 2>&1 &
  openbox_pid=$!
  for ((i = 0; i < 200; i++)); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
    kill -0 "$openbox_pid" 2>/dev/null || break
    sleep 0.05
  done
  cat "$dir/openbox.log" >&2
  echo "openbox did not start" >&2
  return 1
}

# x_session_stop: ends openbox, then the X server.
x_session_stop() {
  if [ -n "$openbox_pid" ]; then
    kill "$openbox_pid" 2>/dev/null || true
    wait "$openbox_pid" 2>/dev/null || true
    openbox_pid=
  fi
  xvfb_stop
}
