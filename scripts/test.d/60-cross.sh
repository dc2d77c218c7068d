#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The core on every other Debian release architecture: for each one, a cross
# build of the core and its tests with warnings as errors (cmake/<arch>.cmake,
# Debian's cross compiler, GoogleTest from its Debian sources), and ctest,
# which runs the core's unit tests and the golden results under qemu-user.
# The window is not built (KORVALT_BUILD_GUI=OFF); the oracles (GNU MPFR) and
# the benchmarks (Google Benchmark) are x86-64 only.
#
# KORVALT_CROSS_ARCHS lists the architectures to run (default: all six);
# each builds in build-<arch>.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib.sh

read -r -a archs <<<"${KORVALT_CROSS_ARCHS:-aarch64 armhf i686 ppc64el s390x mips64el}"

log=$(mktemp)
trap 'rm -f "$log"' EXIT

# build_and_test ARCH BUILD: configures, builds and runs ctest; a failure
# before ctest counts as one failed test.
build_and_test() {
  if ! cmake -S . -B "$2" -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/$1.cmake" \
         -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVALT_BUILD_GUI=OFF -DKORVALT_WERROR=ON -DKORVALT_BUILD_TESTS=ON \
         >"$log" 2>&1; then
    cat "$log" >&2
    korvalt_counts_add 0 1
    return 1
  fi
  cmake --build "$2" -j"$korvalt_jobs" >"$log" 2>&1 ||
    { cat "$log" >&2; korvalt_counts_add 0 1; return 1; }
  korvalt_ctest --test-dir "$2"
}

failed=()
for arch in "${archs[@]}"; do
  start=$SECONDS
  echo "cross: $arch in build-$arch"
  if build_and_test "$arch" "build-$arch"; then
    echo "cross: $arch passed in $((SECONDS - start)) s"
  else
    echo "cross: $arch FAILED after $((SECONDS - start)) s" >&2
    failed+=("$arch")
  fi
done
[ ${#failed[@]} -eq 0 ] || { echo "cross: failed: ${failed[*]}" >&2; exit 1; }
