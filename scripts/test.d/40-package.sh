#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian package: builds it with CPack from the main build, checks its
# desktop entry, AppStream metainfo, file list and lintian report (errors
# and missing hardening fail, warnings and notes are listed), then checks
# that the program's window carries the class the desktop entry names and
# runs the end-to-end tests against it.
#
# The machine is left as it was found. The program checked is the one
# extracted from the package (dpkg-deb -x), unless CI=true or
# KORVALT_TEST_INSTALL=1: then the package is installed with apt-get and
# /usr/bin/korvalt is checked; afterwards it is removed again, or, when a
# korvalt package was installed before, that package is put back.
#
# A build for another architecture (a cross build whose ctest runs programs
# under an emulator, build/emulated/emulator) makes that architecture's
# package; it is never installed, and the extracted program runs under the
# emulator (scripts/test.d/70-arm64.sh checks the arm64 package so).
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib.sh

build=${KORVALT_BUILD_DIR:-build}
app_id=org.korvalt.Korvalt
work=$(mktemp -d)
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo -n)
apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q -o DPkg::Lock::Timeout=600)

emulator=
[ -x "$build/emulated/emulator" ] && emulator=$(realpath "$build/emulated/emulator")
install=no
if [ -z "$emulator" ] && { [ "${CI:-}" = true ] || [ "${KORVALT_TEST_INSTALL:-}" = 1 ]; }; then
  install=yes
fi

is_installed() { dpkg-query -W -f='${Status}' korvalt 2>/dev/null | grep -q 'install ok installed'; }
installed_by_us=no
korvalt_pid=
cleanup() {
  if [ -n "$korvalt_pid" ]; then kill "$korvalt_pid" 2>/dev/null || true; fi
  xvfb_stop
  if [ "$installed_by_us" = yes ]; then
    local saved=("$work"/saved/korvalt_*.deb)
    if [ -f "${saved[0]}" ]; then
      echo "package: putting back the korvalt package that was installed before"
      "${apt[@]}" install --reinstall --allow-downgrades -y --no-install-recommends \
        "${saved[0]}" >"$work/restore.log" 2>&1 || { cat "$work/restore.log" >&2; status=1; }
    elif is_installed; then
      "${apt[@]}" remove -y korvalt >/dev/null || status=1
    fi
  fi
  rm -rf "$work"
}
status=0
trap 'rc=$?; cleanup; exit $((rc | status))' EXIT

fail() { echo "package: $*" >&2; exit 1; }

# What the checks need, before anything is built: the tools of the package
# and test groups, and a build with its tests (scripts/run.sh makes one
# without them), whose end-to-end tests run against the packaged program.
for tool in cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli lintian file \
            Xvfb xdotool xprop; do
  command -v "$tool" >/dev/null ||
    fail "$tool is missing: install the package and test groups with: bash scripts/setup.sh package test"
done
[ -f "$build/CPackConfig.cmake" ] ||
  fail "$build is not a configured build of the program: run bash scripts/run.sh or bash scripts/test.sh first"
# The list is read whole first: grep -q would stop reading at the first match,
# and ctest, writing on, would end with a broken pipe that pipefail counts.
e2e_list=$(ctest --test-dir "$build" -N -L e2e)
if ! grep -q '^ *Test *#' <<<"$e2e_list"; then
  fail "$build has no end-to-end tests (scripts/run.sh builds without tests): configure it with them," \
       "e.g. bash scripts/setup.sh test package && cmake -S . -B $build -DKORVALT_BUILD_TESTS=ON && cmake --build $build"
fi

# 1. Build the package.
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
arch=$(sed -n 's/^set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
arch=${arch:-$(dpkg --print-architecture)}
debs=("$work"/out/korvalt_*_"$arch".deb)
[ -f "${debs[0]}" ] && [ ${#debs[@]} -eq 1 ] || fail "expected one korvalt_*_$arch.deb"
deb=${debs[0]}
echo "package: built $(basename "$deb")"
dpkg-deb --field "$deb" Package Version Architecture Section Depends
[ "$(dpkg-deb --field "$deb" Architecture)" = "$arch" ] || fail "the package's Architecture is not $arch"

# 2. What it holds: exactly these files, nothing else.
expected=(
  /usr/bin/korvalt
  /usr/share/applications/$app_id.desktop
  /usr/share/metainfo/$app_id.metainfo.xml
  /usr/share/icons/hicolor/32x32/apps/$app_id.png
  /usr/share/icons/hicolor/48x48/apps/$app_id.png
  /usr/share/icons/hicolor/64x64/apps/$app_id.png
  /usr/share/icons/hicolor/128x128/apps/$app_id.png
  /usr/share/icons/hicolor/256x256/apps/$app_id.png
  /usr/share/icons/hicolor/scalable/apps/$app_id.svg
  /usr/share/man/man1/korvalt.1.gz
  /usr/share/doc/korvalt/copyright
  /usr/share/doc/korvalt/changelog.Debian.gz
  /usr/share/doc/korvalt/changelog.gz
)
dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -n 's|^\./|/|; /[^/]$/p' | sort >"$work/files"
printf '%s\n' "${expected[@]}" | sort >"$work/expected"
if ! diff -u "$work/expected" "$work/files"; then
  fail "the package's files differ from the list above (- missing, + unexpected)"
fi
dpkg-deb -x "$deb" "$work/root"
for size in 32 48 64 128 256; do
  file "$work/root/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png" |
    grep -q "PNG image data, $size x $size," || fail "the ${size}x${size} icon is not $size pixels"
done

# 3. The desktop entry, the metainfo and lintian.
desktop-file-validate "$work/root/usr/share/applications/$app_id.desktop"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/$app_id.metainfo.xml"
korvalt_lintian "$deb" "$work/lintian" || fail "lintian reports errors"
# The program is built with Debian's hardening flags (cmake/Hardening.cmake).
hardening=$(grep -oE 'hardening-[a-z-]+' "$work/lintian" | sort -u | tr '\n' ' ' || true)
[ -z "$hardening" ] || fail "lintian finds the program not hardened: $hardening"
# KORVALT_LINTIAN_REPORT: a file to keep lintian's report in.
if [ -n "${KORVALT_LINTIAN_REPORT:-}" ]; then cp "$work/lintian" "$KORVALT_LINTIAN_REPORT"; fi

# 4. The program to check: the installed one, or the one extracted above.
if [ "$install" = yes ]; then
  if [ ${#sudo[@]} -gt 0 ] && ! sudo -n true 2>/dev/null; then
    fail "installing the package needs root or password-less sudo"
  fi
  if is_installed; then
    # The installed package, rebuilt from its files, to put back at the end.
    mkdir -p "$work/saved"
    (cd "$work/saved" && "${sudo[@]}" dpkg-repack korvalt >"$work/repack.log" 2>&1) ||
      { cat "$work/repack.log" >&2; fail "cannot save the installed korvalt package"; }
  fi
  cp "$deb" "$work/korvalt.deb"
  chmod a+rx "$work"; chmod a+r "$work/korvalt.deb"
  installed_by_us=yes
  # --reinstall: a korvalt of the same version that is installed already is
  # replaced by this build.
  "${apt[@]}" install --reinstall --allow-downgrades -y --no-install-recommends \
    "$work/korvalt.deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; fail "apt-get install failed"; }
  program=/usr/bin/korvalt
  [ -x "$program" ] || fail "$program is not there after installing"
elif [ -n "$emulator" ]; then
  echo "package: a $arch package: checking the extracted program under $emulator"
  # A launcher of the program's own name, as the tests read it.
  mkdir -p "$work/emulated"
  program=$work/emulated/korvalt
  printf '#!/bin/sh\nexec %s --as "$0" %s "$@"\n' "$emulator" "$work/root/usr/bin/korvalt" >"$program"
  chmod +x "$program"
else
  echo "package: not installing it (set CI=true or KORVALT_TEST_INSTALL=1 to install);" \
       "checking the extracted program"
  program=$work/root/usr/bin/korvalt
fi

# 5. The program's window class is the desktop entry's StartupWMClass.
xvfb_start "$work" || fail "Xvfb did not start"
"$program" >"$work/korvalt.log" 2>&1 &
korvalt_pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$korvalt_pid" | head -n 1) || true
wm_class=
[ -n "$window" ] && wm_class=$(timeout 30 xprop -id "$window" WM_CLASS)
end_process "$korvalt_pid"
korvalt_pid=
xvfb_stop
[ -n "$window" ] || { cat "$work/korvalt.log" >&2; fail "the packaged program showed no window"; }
want=$(sed -n 's/^StartupWMClass=//p' "$work/root/usr/share/applications/$app_id.desktop")
echo "package: window $wm_class; desktop entry StartupWMClass=$want"
[[ $wm_class == *", \"$want\"" ]] || fail "the window's class is not \"$want\""

# 6. The end-to-end tests against the packaged program.
echo "package: end-to-end tests with KORVALT_BIN=$program"
KORVALT_BIN=$program korvalt_ctest --test-dir "$build" -L e2e --no-tests=error
echo "package: all checks passed"
