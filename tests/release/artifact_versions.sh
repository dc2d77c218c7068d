#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Checks that every release artifact carries one version: each place in it
# that names a version must name VERSION (the one of project(VERSION)).
#
#   artifact_versions.sh VERSION ARTIFACT...
#
# An artifact is a Debian package (its file name, control Version, Debian
# changelog, AppStream release, manual page), korvalt.exe (its version
# resource, in every language, and its manifest), the installer (its file
# name and version resource), the zip (its file name and the korvalt.exe in
# it), a page (korvalt.html, the site's index.html: its generator line) or
# the site's service worker (its cache's name). Prints each version found; exits
# 1 naming every place that names another one, or an artifact it cannot read.
set -euo pipefail

[ $# -ge 2 ] || { echo "usage: $0 VERSION ARTIFACT..." >&2; exit 2; }
want=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

# found ARTIFACT PLACE VALUE: VALUE must be the version (or "" when the place
# is missing, which fails too).
found() {
  if [ "$3" = "$want" ]; then
    echo "versions: $1: $2: $3"
  else
    echo "versions: FAIL: $1: $2 is \"$3\", not $want" >&2
    status=1
  fi
}

# windows_resources NAME FILE [manifest]: the version resource of a PE file,
# and with "manifest" the program's identity in its manifest.
windows_resources() {
  local rc=$work/resources.rc line
  x86_64-w64-mingw32-windres -i "$2" -J coff -O rc >"$rc" 2>/dev/null ||
    { echo "versions: FAIL: $1: its resources cannot be read" >&2; status=1; return; }
  line=$(sed -n 's/^ *FILEVERSION \([0-9]*\), \([0-9]*\), \([0-9]*\), 0$/\1.\2.\3/p' "$rc")
  found "$1" "FILEVERSION" "$line"
  line=$(sed -n 's/^ *PRODUCTVERSION \([0-9]*\), \([0-9]*\), \([0-9]*\), 0$/\1.\2.\3/p' "$rc")
  found "$1" "PRODUCTVERSION" "$line"
  local count=0 key value
  while IFS=$'\t' read -r key value; do
    found "$1" "$key string" "$value"
    count=$((count + 1))
  done < <(sed -n 's/^ *VALUE "\(FileVersion\|ProductVersion\)", L\{0,1\}"\([^"]*\)"$/\1\t\2/p' "$rc")
  [ "$count" -gt 0 ] || found "$1" "FileVersion string" ""
  if [ "${3:-}" = manifest ]; then
    line=$(sed -n 's/.*assemblyIdentity .*name=""Korvalt\.Korvalt"" version=""\([0-9.]*\)\.0"".*/\1/p' "$rc")
    found "$1" "manifest assemblyIdentity" "$line"
  fi
}

for artifact in "$@"; do
  name=$(basename "$artifact")
  [ -f "$artifact" ] || { echo "versions: FAIL: $artifact is not there" >&2; status=1; continue; }
  case "$name" in
    *.deb)
      found "$name" "file name" "$(sed -n 's/^korvalt_\([^-_]*\)-[^_]*_[a-z0-9]*\.deb$/\1/p' <<<"$name")"
      found "$name" "control Version" "$(dpkg-deb --field "$artifact" Version | sed 's/-[^-]*$//')"
      rm -rf "$work/root"
      dpkg-deb -x "$artifact" "$work/root"
      found "$name" "changelog.Debian.gz" \
        "$(zcat "$work/root/usr/share/doc/korvalt/changelog.Debian.gz" | sed -n '1s/^korvalt (\([^-)]*\)-[^)]*).*/\1/p')"
      found "$name" "metainfo release" \
        "$(grep -o '<release version="[^"]*"' "$work"/root/usr/share/metainfo/*.metainfo.xml |
           head -n 1 | sed 's/.*="\(.*\)"/\1/')"
      found "$name" "manual page" \
        "$(zcat "$work/root/usr/share/man/man1/korvalt.1.gz" | sed -n 's/^\.TH .* "Korvalt \([^"]*\)".*/\1/p')"
      ;;
    korvalt.exe)
      windows_resources "$name" "$artifact" manifest
      ;;
    korvalt-*-setup.exe)
      found "$name" "file name" "$(sed -n 's/^korvalt-\(.*\)-setup\.exe$/\1/p' <<<"$name")"
      windows_resources "$name" "$artifact"
      ;;
    korvalt-*-windows-x64.zip)
      found "$name" "file name" "$(sed -n 's/^korvalt-\(.*\)-windows-x64\.zip$/\1/p' <<<"$name")"
      rm -rf "$work/zip"
      unzip -q -d "$work/zip" "$artifact" korvalt.exe ||
        { echo "versions: FAIL: $name holds no korvalt.exe" >&2; status=1; continue; }
      windows_resources "$name: korvalt.exe" "$work/zip/korvalt.exe" manifest
      ;;
    *.html)
      found "$name" "generator" \
        "$(sed -n 's/.*<meta name="generator" content="Korvalt \([^"]*\)">.*/\1/p' "$artifact")"
      ;;
    *service-worker.js)
      found "$name" "cache name" \
        "$(sed -n 's/^const cacheName = "korvalt-\(.*\)-[0-9a-f]*";$/\1/p' "$artifact")"
      ;;
    *)
      echo "versions: FAIL: $name: not an artifact this check knows" >&2
      status=1
      ;;
  esac
done
exit $status
