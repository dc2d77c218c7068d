#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Korvalt for Windows on Debian 12: cross-compiles korvalt.exe with
# MinGW-w64 (cmake/mingw-w64-x86_64.cmake), checks that it imports system
# DLLs only, and makes the per-user installer (NSIS) and the portable zip.
#
#   bash scripts/build-windows.sh
#
# Leaves build-windows/korvalt.exe, build-windows/korvalt-<version>-setup.exe
# and build-windows/korvalt-<version>-windows-x64.zip. KORVALT_WINDOWS_BUILD_DIR
# names another build folder; KORVALT_BUILD_TESTS=OFF leaves the tests out;
# KORVALT_WERROR=ON makes warnings errors (as the test command does).
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/lib.sh

# The packages: the build tools, the Windows group (MinGW-w64, Wine, NSIS,
# zip) and, for the tests, the test group (googletest's sources).
groups=(build windows)
[ "${KORVALT_BUILD_TESTS:-ON}" = OFF ] || groups+=(test)
bash scripts/setup.sh "${groups[@]}"

for tool in x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-windres x86_64-w64-mingw32-objdump \
            makensis zip; do
  command -v "$tool" >/dev/null 2>&1 ||
    { echo "build-windows: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done

build=${KORVALT_WINDOWS_BUILD_DIR:-build-windows}
cmake -S . -B "$build" \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKORVALT_BUILD_GUI=OFF -DKORVALT_BUILD_BENCHMARKS=OFF \
  -DKORVALT_BUILD_TESTS="${KORVALT_BUILD_TESTS:-ON}" \
  -DKORVALT_WERROR="${KORVALT_WERROR:-OFF}"
cmake --build "$build" -j"$korvalt_jobs"

exe="$build/korvalt.exe"
# One self-contained file: every DLL it imports comes with Windows.
allowed=" KERNEL32.dll USER32.dll GDI32.dll COMCTL32.dll msvcrt.dll "
imports=$(x86_64-w64-mingw32-objdump -p "$exe" | awk '/DLL Name:/ { print $3 }')
for dll in $imports; do
  case "$allowed" in
    *" $dll "*) ;;
    *) echo "build-windows: $exe imports $dll, which is not a system DLL" >&2; exit 1 ;;
  esac
done
echo "build-windows: $exe imports $(echo $imports)"

version=$(sed -n 's/^project(Korvalt VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

# Its resources: the icon, the Exit glyph, the version and the manifest.
resources=$(x86_64-w64-mingw32-windres -i "$exe" -J coff -O rc)
for want in '"MAINICON" 14' '"EXITGLYPH" 2' 'Has 2 elements' "VALUE \"FileVersion\", \"$version\"" \
            '24 /\* RT_MANIFEST' 'Microsoft.Windows.Common-Controls' '>true</dpiAware>' \
            '>UTF-8</activeCodePage>' 'level=""asInvoker""' \
            'BLOCK "041904B0"' 'BLOCK "040904B0"' 'VALUE "Translation", 0x419, 1200, 0x409, 1200' \
            '2026 The Korvalt developers. MIT License."'; do
  grep -q -- "$want" <<<"$resources" ||
    { echo "build-windows: $exe lacks the resource part: $want" >&2; exit 1; }
done
for made in "$build/korvalt-$version-setup.exe" "$build/korvalt-$version-windows-x64.zip"; do
  [ -f "$made" ] || { echo "build-windows: $made was not made" >&2; exit 1; }
done
ls -l "$exe" "$build/korvalt-$version-setup.exe" "$build/korvalt-$version-windows-x64.zip"
