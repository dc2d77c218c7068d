#!/usr/bin/env bash
# Makes the README pictures of the main window after a Calculate, in a
# private Xvfb display: docs/screenshot.png at device-pixel ratio 1 and
# docs/screenshot-2x.png at ratio 2.
# Usage: tests/ui/screenshots.sh [build directory]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
tool="$build/bin/ui_screenshot"
[ -x "$tool" ] || { echo "build $tool first" >&2; exit 1; }

numberfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$numberfile" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -f "$numberfile"' EXIT
for _ in $(seq 100); do
  [ -s "$numberfile" ] && break
  sleep 0.1
done
[ -s "$numberfile" ] || { echo "Xvfb did not start" >&2; exit 1; }
display=":$(head -n1 "$numberfile")"

mkdir -p docs
run() {
  env -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS -u QT_FONT_DPI \
    DISPLAY="$display" QT_QPA_PLATFORM=xcb "$@"
}
run "$tool" docs/screenshot.png --calculate
run env QT_SCALE_FACTOR=2 "$tool" docs/screenshot-2x.png --calculate
echo "wrote docs/screenshot.png and docs/screenshot-2x.png"
