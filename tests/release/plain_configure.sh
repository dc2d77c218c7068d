#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A user's plain configure with only the build group installed, simulated by
# hiding the test group's libraries from CMake (CMAKE_DISABLE_FIND_PACKAGE_*):
# it must succeed, name each missing package and the group to install, and
# leave the tests and benchmarks out; asked for explicitly, each must fail
# with the same names.
#
#   plain_configure.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source_dir=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
hide=(-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_MPFR=ON
      -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DCMAKE_DISABLE_FIND_PACKAGE_X11=ON)
status=0
fail() { echo "plain configure: FAIL: $*" >&2; status=1; }

# configure NAME ARGUMENT...: its output in WORK_DIR/NAME.log, its exit code echoed.
configure() {
  local name=$1
  shift
  local rc=0
  cmake -S "$source_dir" -B "$work/$name" "${hide[@]}" "$@" >"$work/$name.log" 2>&1 || rc=$?
  echo "$rc"
}
# says NAME TEXT: the configure's output holds TEXT, its lines joined.
says() {
  local output
  output=$(tr '\n' ' ' <"$work/$1.log" | tr -s ' ')
  grep -qF -- "$2" <<<"$output"
}

rc=$(configure plain)
[ "$rc" = 0 ] || fail "the plain configure ended with $rc"
for want in "The tests: not built; they need GoogleTest (libgtest-dev), GNU MPFR (libmpfr-dev)" \
            "The benchmarks: not built; they need Google Benchmark (libbenchmark-dev), Xlib (libx11-dev)" \
            "bash scripts/setup.sh test"; do
  says plain "$want" || fail "the plain configure does not say: $want"
done
[ ! -e "$work/plain/tests" ] || fail "the plain configure set up the tests"
[ ! -e "$work/plain/bench/Makefile" ] || fail "the plain configure set up the benchmarks"
grep -q "korvalt" "$work/plain/Makefile" 2>/dev/null || [ -f "$work/plain/build.ninja" ] ||
  fail "the plain configure wrote no build files"

for part in TESTS BENCHMARKS; do
  rc=$(configure "explicit-$part" "-DKORVALT_BUILD_$part=ON")
  [ "$rc" != 0 ] || fail "-DKORVALT_BUILD_$part=ON without its libraries did not fail"
  says "explicit-$part" "were asked for (KORVALT_BUILD_$part=ON)" &&
    says "explicit-$part" "bash scripts/setup.sh test" ||
    fail "-DKORVALT_BUILD_$part=ON fails without naming what to install"
done

rc=$(configure quiet -DKORVALT_BUILD_TESTS=OFF -DKORVALT_BUILD_BENCHMARKS=OFF)
[ "$rc" = 0 ] || fail "the configure without tests and benchmarks ended with $rc"
! says quiet "not built" || fail "a configure that turns the tests off still warns about them"

[ "$status" = 0 ] && echo "plain configure: all checks passed"
rm -rf "$work"
exit "$status"
