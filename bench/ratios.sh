#!/usr/bin/env bash
# Runs the core benchmarks with their repetitions interleaved at random
# (so that a change of the machine's load hits every contender alike) and
# prints, per case, the median time of each contender and its ratio to
# Korvalt's own conversion.
#   bash bench/ratios.sh [path/to/korvalt_core_bench] [repetitions]
set -euo pipefail
bench=${1:-build/bin/korvalt_core_bench}
reps=${2:-9}
"$bench" --benchmark_repetitions="$reps" --benchmark_min_time=0.2 \
         --benchmark_enable_random_interleaving=true \
         --benchmark_format=csv 2>/dev/null |
awk -F, '
  # name,iterations,real_time,cpu_time,...; names are "Group/Who/Case_median"
  /^"/ {
    name = $1; gsub(/"/, "", name)
    if (name !~ /_median$/) next
    sub(/_median$/, "", name)
    n = split(name, part, "/")
    if (n < 3) next
    key = part[1] "/" part[3]; who = part[2]; t = $3 + 0
    median[key, who] = t
    if (!(key in seen)) { seen[key] = 1; order[++count] = key }
    if (!((key, who) in had)) { had[key, who] = 1; whos[key] = whos[key] " " who }
  }
  END {
    printf "%-22s %-18s %12s %8s\n", "case", "contender", "median ns", "ratio"
    for (i = 1; i <= count; i++) {
      key = order[i]; m = split(substr(whos[key], 2), w, " ")
      # The rows come in the random order of the run: the base is the core
      # contender, whichever place it has.
      base = w[1]
      for (j = 1; j <= m; j++) if (w[j] ~ /^(ParseDecimalText|FormatSignificant|RunCalculate)$/) base = w[j]
      ours = median[key, base]
      for (j = 1; j <= m; j++)
        printf "%-22s %-18s %12.1f %8.2f\n", key, w[j], median[key, w[j]], median[key, w[j]] / ours
    }
  }'
