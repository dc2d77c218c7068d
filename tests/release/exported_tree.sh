#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A source tree exported without git (a release tarball, `git archive`)
# configures, and its artifacts carry midnight UTC of the release date in
# CHANGELOG.md; SOURCE_DATE_EPOCH, when the caller sets it, wins.
#
#   exported_tree.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source_dir=$1
work=$2
rm -rf "$work"
mkdir -p "$work/tree"
# The files of the tree as they stand (the tracked ones and new ones that
# are not ignored), without .git.
if git -C "$source_dir" rev-parse --show-toplevel >/dev/null 2>&1; then
  (cd "$source_dir" && git ls-files -z -co --exclude-standard |
     while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
     tar -c --null -T - -f -) | tar -x -C "$work/tree"
else
  cp -a "$source_dir/." "$work/tree/"
  rm -rf "$work/tree/.git"
fi
status=0
fail() { echo "exported tree: FAIL: $*" >&2; status=1; }

version=$(sed -n 's/^project([A-Za-z]* VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
date=$(sed -n "s/^## \[${version//./\\.}\] - \([0-9-]*\)\$/\1/p" "$source_dir/CHANGELOG.md")
[ -n "$version" ] && [ -n "$date" ] || fail "no version ($version) or release date ($date) found"
want=$(date -u -d "$date 00:00:00" +%s)

# stamp NAME [VAR=VALUE...]: configures the exported tree, prints the time stamp it chose.
stamp() {
  local name=$1
  shift
  if ! env -u SOURCE_DATE_EPOCH "$@" cmake -S "$work/tree" -B "$work/$name" \
         -DKORVALT_BUILD_TESTS=OFF -DKORVALT_BUILD_BENCHMARKS=OFF >"$work/$name.log" 2>&1; then
    tail -5 "$work/$name.log" >&2
    return 1
  fi
  sed -n 's/^-- Time stamps in the artifacts: SOURCE_DATE_EPOCH=\([0-9]*\)$/\1/p' "$work/$name.log"
}

got=$(stamp plain) || fail "the exported tree does not configure"
[ "$got" = "$want" ] || fail "the exported tree's time stamp is '$got', not $want (midnight UTC of $date)"
got=$(stamp given SOURCE_DATE_EPOCH=1234567890) || fail "the exported tree does not configure with SOURCE_DATE_EPOCH"
[ "$got" = 1234567890 ] || fail "SOURCE_DATE_EPOCH=1234567890 gave the time stamp '$got'"

[ "$status" = 0 ] && echo "exported tree: all checks passed"
rm -rf "$work"
exit "$status"
