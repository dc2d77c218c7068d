#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the README pictures of the main window after a Calculate, in a
# private Xvfb display: docs/screenshot.png at device-pixel ratio 1 and
# docs/screenshot-2x.png at ratio 2.
# Usage: tests/ui/screenshots.sh [build directory]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
tool="$build/bin/ui_screenshot"
[ -x "$tool" ] || { echo "build $tool first" >&2; exit 1; }

source scripts/lib.sh
work=$(mktemp -d)
trap 'xvfb_stop; rm -rf "$work"' EXIT
xvfb_start "$work" 1280x1024x24

mkdir -p docs
run() {
  env -u QT_SCALE_FACTOR -u QT_SCREEN_SCALE_FACTORS -u QT_FONT_DPI \
    QT_QPA_PLATFORM=xcb "$@"
}
run "$tool" docs/screenshot.png --calculate
run env QT_SCALE_FACTOR=2 "$tool" docs/screenshot-2x.png --calculate
echo "wrote docs/screenshot.png and docs/screenshot-2x.png"
