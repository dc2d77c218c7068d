#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets with clang-14 and runs each for the given
# number of seconds (default 60), the targets side by side when there are two
# jobs or more (KORVALT_JOBS, default one per processor). The seed corpus in
# fuzz/corpus is copied to a scratch directory first, so a run never writes
# into the repository; inputs that fail are kept in <build>/fuzz-artifacts.
#   bash scripts/fuzz.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
korvalt_require fuzz clang++-14

seconds=${1:-60}
build=${KORVALT_FUZZ_BUILD_DIR:-build-fuzz}

CXX=clang++-14 cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKORVALT_BUILD_FUZZ=ON -DKORVALT_BUILD_GUI=OFF -DKORVALT_BUILD_TESTS=OFF \
  -DKORVALT_BUILD_BENCHMARKS=OFF -DKORVALT_WERROR=ON >/dev/null
cmake --build "$build" -j"$korvalt_jobs" --target parse_fuzz format_fuzz

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The build directory may be given relative to the checkout or absolute.
case $build in
  /*) artifacts="$build/fuzz-artifacts" ;;
  *) artifacts="$PWD/$build/fuzz-artifacts" ;;
esac
mkdir -p "$artifacts"

# Texts of several thousand digits sit at the edges of the extended range.
declare -A max_len=([parse_fuzz]=10000 [format_fuzz]=15)
declare -A corpus=([parse_fuzz]=parse [format_fuzz]=format)

run_one() {
  local target=$1 dir="$scratch/${corpus[$1]}"
  mkdir -p "$dir"
  cp "fuzz/corpus/${corpus[$1]}"/* "$dir"/
  "$build/bin/$target" -max_total_time="$seconds" -max_len="${max_len[$target]}" \
    -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$artifacts/$target-" "$dir" >"$scratch/$target.log" 2>&1
}

status=0
if [ "$korvalt_jobs" -ge 2 ]; then
  declare -A pids
  for t in parse_fuzz format_fuzz; do run_one "$t" & pids[$t]=$!; done
  for t in parse_fuzz format_fuzz; do
    if ! wait "${pids[$t]}"; then status=1; failed+=" $t"; fi
  done
else
  for t in parse_fuzz format_fuzz; do
    if ! run_one "$t"; then status=1; failed+=" $t"; fi
  done
fi

for t in parse_fuzz format_fuzz; do
  echo "== $t"
  if [[ " ${failed:-} " == *" $t "* ]]; then
    tail -n 60 "$scratch/$t.log"
  else
    grep -E '^(stat::number_of_executed_units|stat::new_units_added|Done )' "$scratch/$t.log" || true
  fi
done
[ "$status" -eq 0 ] && echo "fuzz: no failures in ${seconds}s per target"
exit "$status"
