#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes Korvalt's Debian source package from the last commit (git archive):
# the upstream tarball korvalt_<version>.orig.tar.xz, and beside it the tree
# korvalt-<version>/ with the debian/ directory written from packaging/debian
# (packaging/debian/generate.cmake), from which dpkg-source makes the .dsc
# and the .debian.tar.xz. With --build it then builds the binary package in
# that tree with dpkg-buildpackage -us -uc.
#
#   bash scripts/source-package.sh [--build] [FOLDER]    default FOLDER: build-source
#
# Needs the package group of scripts/packages.txt (dpkg-dev, debhelper, git)
# and, for --build, the build group. Uncommitted changes are not in it;
# KORVALT_SOURCE_REF names another commit than HEAD.
set -euo pipefail
cd "$(dirname "$0")/.."

build=no
if [ "${1:-}" = --build ]; then build=yes; shift; fi
out=$(realpath -m "${1:-build-source}")

for tool in git dpkg-source dpkg-buildpackage dh xz; do
  command -v "$tool" >/dev/null ||
    { echo "source-package: $tool is missing: bash scripts/setup.sh package" >&2; exit 1; }
done
ref=${KORVALT_SOURCE_REF:-HEAD}
git rev-parse --verify -q "$ref^{commit}" >/dev/null ||
  { echo "source-package: $PWD has no commit $ref" >&2; exit 1; }
version=$(sed -n 's/^project(Korvalt VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "source-package: no project(Korvalt VERSION ...) in CMakeLists.txt" >&2; exit 1; }

rm -rf "$out"
mkdir -p "$out"
tree=$out/korvalt-$version
# The tarball is dated by the commit, so two exports of one commit are the same.
git archive --format=tar --prefix="korvalt-$version/" "$ref" | xz -9 -T1 >"$out/korvalt_$version.orig.tar.xz"
tar -xJf "$out/korvalt_$version.orig.tar.xz" -C "$out"
cmake -DSOURCE_DIR="$tree" -P "$tree/packaging/debian/generate.cmake"
(cd "$out" && dpkg-source -b "korvalt-$version")
ls -l "$out"/korvalt_"$version"*
if [ "$build" = yes ]; then
  (cd "$tree" && dpkg-buildpackage -us -uc)
  ls -l "$out"/*.deb
fi
