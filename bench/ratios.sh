#!/usr/bin/env bash
# Runs the core benchmarks several times and prints, per case, the fastest
# time of each contender and its ratio to Korvalt's own conversion. The
# fastest of several runs is the figure least disturbed by other load.
#   bash bench/ratios.sh [path/to/korvalt_core_bench] [repetitions]
set -euo pipefail
bench=${1:-build/bin/korvalt_core_bench}
reps=${2:-9}
"$bench" --benchmark_repetitions="$reps" --benchmark_min_time=0.2 \
         --benchmark_format=csv 2>/dev/null |
awk -F, '
  # name,iterations,real_time,cpu_time,...; names are "Group/Who/Case"
  /^"/ {
    name = $1; gsub(/"/, "", name)
    if (name ~ /_(mean|median|stddev|cv)$/) next
    n = split(name, part, "/")
    if (n < 3) next
    key = part[1] "/" part[3]; who = part[2]; t = $3 + 0
    if (!((key, who) in best) || t < best[key, who]) best[key, who] = t
    if (!(key in seen)) { seen[key] = 1; order[++count] = key }
    if (!((key, who) in had)) { had[key, who] = 1; whos[key] = whos[key] " " who }
  }
  END {
    printf "%-22s %-18s %12s %8s\n", "case", "contender", "best ns", "ratio"
    for (i = 1; i <= count; i++) {
      key = order[i]; m = split(substr(whos[key], 2), w, " ")
      ours = best[key, w[1]]
      for (j = 1; j <= m; j++)
        printf "%-22s %-18s %12.1f %8.2f\n", key, w[j], best[key, w[j]], best[key, w[j]] / ours
    }
  }'
