#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the core benchmarks with their repetitions interleaved at random (so
# that a change of the machine's load hits every contender alike) and prints,
# per case, the median time of Korvalt's own code and the ratios of its two
# peers to it: the C library's long double converter (strtold, snprintf) and
# the C++ library's double converter (std::from_chars, std::to_chars). A
# ratio above 1 means that Korvalt is faster.
#   bash bench/ratios.sh [path/to/korvalt_core_bench] [repetitions]
set -euo pipefail
bench=${1:-build/bin/korvalt_core_bench}
reps=${2:-9}
if [ ! -x "$bench" ]; then
  cat >&2 <<EOF
ratios.sh: no benchmark program at $bench.
Build it in a Release build, for example:
  cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release
  cmake --build build-release --target korvalt_core_bench
  bash bench/ratios.sh build-release/bin/korvalt_core_bench
It needs Google Benchmark (the test group: bash scripts/setup.sh test).
EOF
  exit 2
fi

# The benchmark's own report of the machine goes to stderr; it is kept and
# shown only when the run fails.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! csv=$("$bench" --benchmark_repetitions="$reps" --benchmark_min_time=0.2 \
             --benchmark_enable_random_interleaving=true \
             --benchmark_report_aggregates_only=true \
             --benchmark_format=csv 2>"$log"); then
  cat "$log" >&2
  echo "ratios.sh: $bench failed" >&2
  exit 1
fi

awk -F, '
  # name,iterations,real_time,cpu_time,...; names are "Group/Who/Case_median"
  /^"/ {
    name = $1; gsub(/"/, "", name)
    if (name !~ /_median$/) next
    sub(/_median$/, "", name)
    n = split(name, part, "/")
    if (n < 3) next
    key = part[1] "/" part[3]; who = part[2]; t = $3 + 0
    if (who ~ /^(ParseDecimalText|FormatSignificant|RunCalculate)$/) ours[key] = t
    else if (who ~ /^(strtold|snprintf)$/) { clib[key] = t; clibName[key] = who }
    else if (who ~ /_double$/) { peer[key] = t; peerName[key] = who }
    keys[key] = 1
  }
  END {
    printf "%-26s %10s   %-9s %10s %6s   %-17s %10s %6s\n", "case", "korvalt ns", \
           "C library", "ns", "ratio", "double peer", "ns", "ratio"
    fflush()
    for (key in keys) {
      if (!(key in ours)) continue
      line = sprintf("%-26s %10.1f", key, ours[key])
      if (key in clib)
        line = line sprintf("   %-9s %10.1f %6.2f", clibName[key], clib[key], clib[key] / ours[key])
      else
        line = line sprintf("   %-9s %10s %6s", "-", "", "")
      if (key in peer)
        line = line sprintf("   %-17s %10.1f %6.2f", peerName[key], peer[key], peer[key] / ours[key])
      print line | "sort"
    }
  }' <<<"$csv"
