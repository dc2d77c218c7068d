#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Prints the size in bytes of every artifact that the build folders hold:
# the Linux program and its package, the Windows program, installer and zip,
# and the web page. The sizes the documents quote are this script's output.
#   bash scripts/sizes.sh
# KORVALT_BUILD_DIR, KORVALT_WINDOWS_BUILD_DIR and KORVALT_WEB_BUILD_DIR name
# the folders, as for the build scripts.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${KORVALT_BUILD_DIR:-build}
windows=${KORVALT_WINDOWS_BUILD_DIR:-build-windows}
web=${KORVALT_WEB_BUILD_DIR:-build-web}

found=0
for file in "$build/bin/korvalt" "$build"/package/korvalt_*.deb \
            "$windows/korvalt.exe" "$windows"/korvalt-*-setup.exe "$windows"/korvalt-*-windows-x64.zip \
            "$web/korvalt.html"; do
  [ -f "$file" ] || continue
  printf '%10d  %s\n' "$(stat -c %s "$file")" "$file"
  found=1
done
if [ "$found" = 0 ]; then
  echo "sizes: no artifact found; build one first (scripts/run.sh, scripts/build-windows.sh, scripts/build-web.sh)" >&2
  exit 1
fi
echo "sizes: commit $(git rev-parse --short HEAD 2>/dev/null || echo unknown), $(date -u +%Y-%m-%d)"
