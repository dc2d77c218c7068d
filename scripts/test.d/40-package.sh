#!/usr/bin/env bash
# The Debian package: builds it with CPack from the main build, checks its
# desktop entry, AppStream metainfo, file list and lintian report (errors
# fail, warnings are listed), installs it, checks that the installed program's
# window carries the class the desktop entry names, and runs the end-to-end
# tests against /usr/bin/korvalt. A package that was not installed before is
# removed again at the end.
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${KORVALT_BUILD_DIR:-build}
app_id=org.korvalt.Korvalt
work=$(mktemp -d)
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo -n)

installed_before=no
dpkg-query -W -f='${Status}' korvalt 2>/dev/null | grep -q 'install ok installed' && installed_before=yes
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && { kill "$xvfb_pid" 2>/dev/null; wait "$xvfb_pid" 2>/dev/null || true; }
  if [ "$installed_before" = no ] && dpkg-query -W -f='${Status}' korvalt 2>/dev/null |
      grep -q 'install ok installed'; then
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get remove -y -q korvalt >/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "package: $*" >&2; exit 1; }

# 1. Build the package.
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
debs=("$work"/out/korvalt_*_amd64.deb)
[ -f "${debs[0]}" ] && [ ${#debs[@]} -eq 1 ] || fail "expected one korvalt_*_amd64.deb"
deb=${debs[0]}
echo "package: built $(basename "$deb")"
dpkg-deb --field "$deb" Package Version Section Depends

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
set +e
lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian" 2>&1
lintian_rc=$?
set -e
if [ -s "$work/lintian" ]; then
  echo "package: lintian says:"
  sed 's/^/  /' "$work/lintian"
fi
[ "$lintian_rc" -eq 0 ] || fail "lintian reports errors"
echo "package: lintian: $(grep -c '^E:' "$work/lintian" || true) errors," \
     "$(grep -c '^W:' "$work/lintian" || true) warnings"

# 4. Install it.
if [ ${#sudo[@]} -gt 0 ] && ! sudo -n true 2>/dev/null; then
  [ "${CI:-}" != true ] || fail "CI runs as root or with password-less sudo"
  echo "package: not root and no password-less sudo: not installing it"
  exit 0
fi
cp "$deb" "$work/korvalt.deb"
chmod a+rx "$work"; chmod a+r "$work/korvalt.deb"
# --reinstall: a korvalt of the same version that is installed already is
# replaced by this build.
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install --reinstall -y -q --no-install-recommends \
  "$work/korvalt.deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; fail "apt-get install failed"; }
[ -x /usr/bin/korvalt ] || fail "/usr/bin/korvalt is not there after installing"

# 5. The installed program's window class is the desktop entry's StartupWMClass.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; fail "Xvfb did not start"; }
display=":$(cat "$work/display")"
DISPLAY=$display /usr/bin/korvalt >"$work/korvalt.log" 2>&1 &
korvalt_pid=$!
window=$(DISPLAY=$display timeout 30 xdotool search --sync --onlyvisible --pid "$korvalt_pid" |
         head -n 1) || true
wm_class=
[ -n "$window" ] && wm_class=$(DISPLAY=$display xprop -id "$window" WM_CLASS)
kill "$korvalt_pid" 2>/dev/null || true
wait "$korvalt_pid" 2>/dev/null || true
[ -n "$window" ] || { cat "$work/korvalt.log" >&2; fail "the installed program showed no window"; }
want=$(sed -n 's/^StartupWMClass=//p' "$work/root/usr/share/applications/$app_id.desktop")
echo "package: window $wm_class; desktop entry StartupWMClass=$want"
[[ $wm_class == *", \"$want\"" ]] || fail "the window's class is not \"$want\""

# 6. The end-to-end tests against the installed program.
echo "package: end-to-end tests with KORVALT_BIN=/usr/bin/korvalt"
if declare -F run_ctest >/dev/null; then
  KORVALT_BIN=/usr/bin/korvalt run_ctest --test-dir "$build" -L e2e --no-tests=error
else
  KORVALT_BIN=/usr/bin/korvalt ctest --test-dir "$build" -L e2e --no-tests=error --output-on-failure
fi
echo "package: all checks passed"
