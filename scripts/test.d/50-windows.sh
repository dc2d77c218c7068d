#!/usr/bin/env bash
# The Windows edition: cross-builds it (scripts/build-windows.sh), runs its
# unit tests and the core's under Wine, the end-to-end test of the real
# program under Wine on Xvfb, and the per-user installer under Wine. Every
# Wine run uses a prefix made for this step in its own temporary folder.
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${KORVALT_WINDOWS_BUILD_DIR:-build-windows}
export KORVALT_WINDOWS_BUILD_DIR=$build
bash scripts/build-windows.sh

work=$(mktemp -d)
cleanup() {
  if [ -d "$work/prefix" ]; then WINEPREFIX="$work/prefix" wineserver -k 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

export HOME="$work" WINEPREFIX="$work/prefix" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko installer
DISPLAY='' wineboot -i >"$work/wineboot.log" 2>&1 ||
  { cat "$work/wineboot.log" >&2; echo "50-windows: wineboot -i failed" >&2; exit 1; }
wineserver -w

# ctest runs the test programs through Wine (the cross build's emulator);
# the end-to-end test makes a prefix and an X server of its own.
jobs=$(nproc)
if declare -F run_ctest >/dev/null; then
  run_ctest --test-dir "$build"
else
  ctest --test-dir "$build" --output-on-failure -j"$jobs"
fi

# The decimal separator of a Russian system locale reaches the program.
LC_ALL=ru_RU.UTF-8 KORVALT_EXPECT_SEPARATOR=, wine "$build/bin/core_tests.exe" \
  --gtest_filter='WindowsLocale.*' --gtest_brief=1

bash tests/win32/installer_check.sh "$build/korvalt-"*-setup.exe
