#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Qt edition for 64-bit ARM, cross-built here and run under qemu-aarch64:
# makes the arm64 system root (scripts/arm64-sysroot.sh, cached), builds the
# whole edition against it with warnings as errors (cmake/aarch64-sysroot.cmake;
# the icon tool that the build runs is built for the host), and runs every
# test of the build under the emulator: the core's unit tests and golden
# results, the window tests (offscreen), the shell's, the monkey test and the
# end-to-end tests of the real arm64 program on Xvfb (the MPFR oracles and the
# benchmarks are x86-64 only). Then the
# arm64 Debian package: the checks of 40-package.sh (file list, desktop entry,
# metainfo, lintian, window class, end-to-end tests of the program extracted
# from it, under qemu), and lintian's warnings against those of the amd64
# package of the main build (KORVALT_BUILD_DIR), which must be as many. The
# arm64 window must have the very pixels of the main build's x86-64 one
# (tests/e2e/same_pixels_e2e.sh).
#
# KORVALT_ARM64_BUILD_DIR: the build directory, default build-arm64.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib.sh

build=${KORVALT_ARM64_BUILD_DIR:-build-arm64}
main_build=${KORVALT_BUILD_DIR:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

bash scripts/arm64-sysroot.sh
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/aarch64-sysroot.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVALT_WERROR=ON -DKORVALT_BUILD_TESTS=ON >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log" >&2; echo "arm64: configure failed" >&2; exit 1; }
cmake --build "$build" -j"$korvalt_jobs" >"$work/build.log" 2>&1 ||
  { tail -n 100 "$work/build.log" >&2; echo "arm64: build failed" >&2; exit 1; }
file -b "$build/bin/korvalt"

korvalt_ctest --test-dir "$build" || status=1

# The arm64 window, opened and after a Calculate, has the very pixels of the
# x86-64 one of the main build.
if bash tests/e2e/same_pixels_e2e.sh "$build/emulated/korvalt" "$main_build/bin/korvalt"; then
  korvalt_counts_add 1 0
else
  korvalt_counts_add 0 1
  status=1
fi

# The arm64 package, checked as the amd64 one is.
KORVALT_BUILD_DIR=$build KORVALT_LINTIAN_REPORT="$work/arm64.lintian" \
  bash scripts/test.d/40-package.sh || status=1

# lintian: as many warnings as for the amd64 package.
if [ -f "$work/arm64.lintian" ]; then
  cpack --config "$main_build/CPackConfig.cmake" -G DEB -B "$work/amd64" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; echo "arm64: the amd64 package for comparison failed" >&2; exit 1; }
  korvalt_lintian "$work"/amd64/korvalt_*_amd64.deb "$work/amd64.lintian" >/dev/null || true
  tags() { awk '$1 == "W:" { print $3 }' "$1" | sort; }
  if diff <(tags "$work/amd64.lintian") <(tags "$work/arm64.lintian") >"$work/tags.diff"; then
    echo "arm64: lintian warnings: $(tags "$work/arm64.lintian" | wc -l), as for amd64"
  else
    echo "arm64: lintian warns differently (< amd64, > arm64):" >&2
    cat "$work/tags.diff" >&2
    korvalt_counts_add 0 1
    status=1
  fi
fi
exit "$status"
