#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The release artifacts: builds each of them twice from this commit, in two
# folders, one after the other, the second with another umask, time zone
# and locale, and checks that both builds give the same bytes: the Debian
# packages for amd64 and arm64, korvalt.exe, the installer, the zip,
# korvalt.html and the installable site's files. A difference names the artifact and the first file in it
# that differs. Then every artifact must carry the version of
# project(VERSION) (tests/release/artifact_versions.sh), and the Debian
# source package (scripts/source-package.sh) must build with
# dpkg-buildpackage, pass lintian without an error or a warning, and make a
# package with the same files as CPack's; CPack's source tarball must hold
# the tracked files only.
#
# KORVALT_RELEASE_BUILD_DIR: the folder of both builds and the source
# package, default build-release. The arm64 system root is the one of
# scripts/arm64-sysroot.sh (made when it is missing).
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib.sh

top=$(realpath -m "${KORVALT_RELEASE_BUILD_DIR:-build-release}")
version=$(sed -n 's/^project(Korvalt VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
status=0

fail_now() { echo "release: $*" >&2; exit 1; }
for tool in cmake cpack dpkg-deb dpkg-buildpackage dh lintian git unzip zipinfo \
            x86_64-w64-mingw32-windres makensis zip emcmake aarch64-linux-gnu-g++; do
  command -v "$tool" >/dev/null ||
    fail_now "$tool is missing: install the groups with: bash scripts/setup.sh build package windows web cross"
done
bash scripts/arm64-sysroot.sh >/dev/null

# build_all FOLDER: every artifact, built from scratch into FOLDER, copied
# into FOLDER/artifacts.
build_all() {
  local dir=$1 log=$1/build.log
  rm -rf "$dir"
  mkdir -p "$dir/artifacts"
  local release=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVALT_BUILD_TESTS=OFF
                 -DKORVALT_BUILD_BENCHMARKS=OFF -DKORVALT_REPRODUCIBLE=ON)
  {
    cmake -S . -B "$dir/amd64" "${release[@]}" &&
      cmake --build "$dir/amd64" -j"$korvalt_jobs" &&
      cpack --config "$dir/amd64/CPackConfig.cmake" -G DEB -B "$dir/amd64/package" &&
      cmake -S . -B "$dir/arm64" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/aarch64-sysroot.cmake" "${release[@]}" &&
      cmake --build "$dir/arm64" -j"$korvalt_jobs" &&
      cpack --config "$dir/arm64/CPackConfig.cmake" -G DEB -B "$dir/arm64/package" &&
      KORVALT_WINDOWS_BUILD_DIR=$dir/windows KORVALT_BUILD_TESTS=OFF bash scripts/build-windows.sh &&
      KORVALT_WEB_BUILD_DIR=$dir/web KORVALT_BUILD_TESTS=OFF bash scripts/build-web.sh
  } >"$log" 2>&1 || { tail -n 60 "$log" >&2; return 1; }
  cp "$dir"/amd64/package/korvalt_*_amd64.deb "$dir"/arm64/package/korvalt_*_arm64.deb \
     "$dir/windows/korvalt.exe" "$dir/windows/korvalt-$version-setup.exe" \
     "$dir/windows/korvalt-$version-windows-x64.zip" "$dir/web/korvalt.html" "$dir/artifacts/"
  # The installable site's files, each under a name of its own.
  local file
  for file in "$dir"/web/site/*; do cp "$file" "$dir/artifacts/site-$(basename "$file")"; done
}

# unpack ARTIFACT FOLDER: its files, for finding the first that differs.
unpack() {
  mkdir -p "$2"
  case "$1" in
    *.deb) dpkg-deb -x "$1" "$2/data" && dpkg-deb -e "$1" "$2/control" ;;
    *.zip) unzip -q "$1" -d "$2" ;;
    *) return 1 ;;
  esac
}

# first_difference A B: names the first file of the two artifacts that differs.
first_difference() {
  local work name
  work=$(mktemp -d)
  name=$(basename "$1")
  if unpack "$1" "$work/a" 2>/dev/null && unpack "$2" "$work/b" 2>/dev/null; then
    local first= part
    # The installed files before the package's control files; head ends diff
    # early, and its broken pipe is no failure here.
    for part in data control .; do
      [ -z "$first" ] && [ -e "$work/a/$part" ] || continue
      first=$(diff -rq "$work/a/$part" "$work/b/$part" | head -n 1 |
              sed "s|$work/a/||; s|$work/b/||g; s|^Files \(.*\) and .* differ$|\1|") || true
    done
    if [ -n "$first" ]; then
      echo "release: FAIL: $name differs, first in: $first" >&2
    else
      echo "release: FAIL: $name differs in its archive entries (dates, owners, order), not in a file:" >&2
      case "$name" in
        *.deb) diff <(dpkg-deb -c "$1") <(dpkg-deb -c "$2") | head -n 4 >&2 || true ;;
        *.zip) diff <(zipinfo "$1") <(zipinfo "$2") | head -n 4 >&2 || true ;;
      esac
    fi
  else
    echo "release: FAIL: $name differs: $(cmp "$1" "$2" | sed 's/.*differ: //' || true)" >&2
  fi
  rm -rf "$work"
}

head_before=$(git rev-parse HEAD)
echo "release: first build in $top/a"
start=$SECONDS
(umask 022; TZ=UTC LC_ALL=C.UTF-8 build_all "$top/a") || fail_now "the first build failed"
echo "release: first build took $((SECONDS - start)) s; second build in $top/b"
start=$SECONDS
(umask 002; TZ=Asia/Novosibirsk LC_ALL=ru_RU.UTF-8 build_all "$top/b") || fail_now "the second build failed"
echo "release: second build took $((SECONDS - start)) s"

# The time stamps come from the last commit: a commit made between the two
# builds gives them different ones.
[ "$(git rev-parse HEAD)" = "$head_before" ] ||
  echo "release: HEAD moved during the builds, so their time stamps may differ" >&2

# 1. The two builds, artifact by artifact.
for a in "$top"/a/artifacts/*; do
  b=$top/b/artifacts/$(basename "$a")
  if [ ! -f "$b" ]; then
    echo "release: FAIL: the second build made no $(basename "$a")" >&2
    korvalt_counts_add 0 1; status=1
  elif cmp -s "$a" "$b"; then
    echo "release: $(basename "$a"): the same in both builds ($(stat -c %s "$a") bytes, sha256 $(sha256sum "$a" | cut -c1-16))"
    korvalt_counts_add 1 0
  else
    first_difference "$a" "$b"
    korvalt_counts_add 0 1; status=1
  fi
done

# 2. One version in every artifact that names one (the site's icons and
# manifest name none).
versioned=()
for file in "$top"/a/artifacts/*; do
  case "$file" in *.png | *.webmanifest) ;; *) versioned+=("$file") ;; esac
done
if bash tests/release/artifact_versions.sh "$version" "${versioned[@]}"; then
  korvalt_counts_add 1 0
else
  korvalt_counts_add 0 1; status=1
fi

# 3. The source package: built with dpkg-buildpackage, checked with lintian,
# the same files as CPack's package.
if bash scripts/source-package.sh --build "$top/source" >"$top/source.log" 2>&1; then
  dsc=$top/source/korvalt_$version-1.dsc
  deb=$(ls "$top"/source/korvalt_"$version"-*_amd64.deb)
  lintian --display-info --tag-display-limit 0 "$dsc" >"$top/source.lintian" 2>&1 || true
  echo "release: lintian on $(basename "$dsc"):"; sed 's/^/  /' "$top/source.lintian"
  if grep -qE '^[EW]: ' "$top/source.lintian"; then
    echo "release: FAIL: lintian reports errors or warnings on the source package" >&2
    korvalt_counts_add 0 1; status=1
  else
    korvalt_counts_add 1 0
  fi
  if korvalt_lintian "$deb" "$top/binary.lintian"; then korvalt_counts_add 1 0; else korvalt_counts_add 0 1; status=1; fi
  files() { dpkg-deb -c "$1" | awk '{ print $6 }' | sed -n 's|^\./|/|; /[^/]$/p' | sort; }
  if diff -u <(files "$top"/a/artifacts/korvalt_*_amd64.deb) <(files "$deb"); then
    echo "release: the source package's korvalt package holds the same files as CPack's"
    korvalt_counts_add 1 0
  else
    echo "release: FAIL: the files of CPack's package (-) and the source package's (+) differ" >&2
    korvalt_counts_add 0 1; status=1
  fi
else
  tail -n 60 "$top/source.log" >&2
  echo "release: FAIL: the source package did not build" >&2
  korvalt_counts_add 0 1; status=1
fi
# 4. CPack's source tarball holds the tracked files and nothing else (no
# build folder, no downloaded test modules).
if cpack --config "$top/a/amd64/CPackSourceConfig.cmake" -B "$top/a/source-tarball" >"$top/source-tarball.log" 2>&1 &&
   diff -u <(git ls-files | sort) \
           <(tar -tJf "$top/a/source-tarball/korvalt-$version.tar.xz" | sed -n "s|^korvalt-$version/||; /[^/]$/p" | sort) \
           >"$top/source-tarball.diff"; then
  echo "release: korvalt-$version.tar.xz holds the $(git ls-files | wc -l) tracked files"
  korvalt_counts_add 1 0
else
  cat "$top/source-tarball.log" >&2
  head -n 20 "$top/source-tarball.diff" >&2
  echo "release: FAIL: CPack's source tarball is not the tracked files (- missing, + extra)" >&2
  korvalt_counts_add 0 1; status=1
fi
[ "$status" -eq 0 ] && echo "release: all checks passed"
exit "$status"
