#!/usr/bin/env bash
# Start-up time, resident memory and idle CPU of Korvalt, next to xcalc.
#
#   bash bench/startup.sh [KORVALT_BINARY [OTHER_BINARY]]
#
# KORVALT_BINARY defaults to build/bin/korvalt, OTHER_BINARY to xcalc; NAME
# and OTHER_NAME label them (default korvalt and the other's file name). The
# arm64 program under qemu against the x86-64 one:
#   NAME=arm64-qemu OTHER_NAME=x86-64 bash bench/startup.sh \
#       build-arm64/emulated/korvalt build/bin/korvalt
#
# Both programs start on the same fresh Xvfb screen without a window manager,
# interleaved, RUNS times each (default 15) after one unmeasured warm-up run.
# Each run measures the time from spawning the program until the X server
# maps its main window, and VmRSS at that moment (bench/startup_probe.cpp,
# built as korvalt_startup_probe in the build directory, KORVALT_BUILD_DIR).
# Then each program starts once more and stays up for IDLE_SECONDS (default
# 10): the CPU time it uses meanwhile (utime + stime, in clock ticks) should
# be 0. Prints the medians and Korvalt's ratio to xcalc.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh

build=${KORVALT_BUILD_DIR:-build}
korvalt=${1:-${KORVALT_BIN:-$build/bin/korvalt}}
runs=${RUNS:-15}
idle_seconds=${IDLE_SECONDS:-10}
if [ -n "${2:-}" ]; then
  xcalc=$2
  [ -x "$xcalc" ] || { echo "startup: no program at $xcalc" >&2; exit 1; }
  xcalc=$(realpath "$xcalc")
else
  xcalc=$(command -v xcalc) || { echo "startup: xcalc (x11-apps) is missing" >&2; exit 1; }
fi
[ -x "$korvalt" ] || { echo "startup: no program at $korvalt (build it first)" >&2; exit 1; }
korvalt=$(realpath -s "$korvalt")  # a launcher keeps its own name
name=${NAME:-korvalt}
other_name=${OTHER_NAME:-$(basename "$xcalc")}
cmake --build "$build" --target korvalt_startup_probe >/dev/null
probe=$build/bin/korvalt_startup_probe

work=$(mktemp -d)
cleanup() {
  xvfb_stop
  rm -rf "$work"
}
trap cleanup EXIT

# A screen of its own, without a window manager.
xvfb_start "$work" 1280x1024x24 || { echo "startup: Xvfb did not start" >&2; exit 1; }

measure() {  # name program [--idle seconds]
  "$probe" "${@:3}" "$2" 2>>"$work/$1.err" ||
    { cat "$work/$1.err" >&2; echo "startup: $1 failed" >&2; exit 1; }
}

# Warm-up: fills the font and file caches for both.
measure korvalt "$korvalt" >/dev/null
measure xcalc "$xcalc" >/dev/null
for _ in $(seq "$runs"); do
  measure korvalt "$korvalt" >>"$work/korvalt"
  measure xcalc "$xcalc" >>"$work/xcalc"
done
measure korvalt "$korvalt" --idle "$idle_seconds" >"$work/korvalt.idle"
measure xcalc "$xcalc" --idle "$idle_seconds" >"$work/xcalc.idle"

median() {  # file column
  sort -g -k"$2,$2" "$1" | awk -v c="$2" '{ v[NR] = $c }
    END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.2f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

k_ms=$(median "$work/korvalt" 1); x_ms=$(median "$work/xcalc" 1)
k_kib=$(median "$work/korvalt" 2); x_kib=$(median "$work/xcalc" 2)
k_idle=$(awk '{ print $3 }' "$work/korvalt.idle"); x_idle=$(awk '{ print $3 }' "$work/xcalc.idle")

echo "runs: $runs each, interleaved, on Xvfb $DISPLAY without a window manager"
printf '%-10s start-up (ms): %s\n' "$name" "$(awk '{ printf "%s ", $1 }' "$work/korvalt")"
printf '%-10s start-up (ms): %s\n' "$other_name" "$(awk '{ printf "%s ", $1 }' "$work/xcalc")"
awk -v km="$k_ms" -v xm="$x_ms" -v kk="$k_kib" -v xk="$x_kib" -v ki="$k_idle" -v xi="$x_idle" \
    -v s="$idle_seconds" -v kn="$name" -v xn="$other_name" 'BEGIN {
  printf "%-10s %12s %14s %18s\n", "", "median ms", "median VmRSS", "CPU ticks idle " s " s"
  printf "%-10s %12.1f %10.1f MiB %18s\n", kn, km, kk / 1024, ki
  printf "%-10s %12.1f %10.1f MiB %18s\n", xn, xm, xk / 1024, xi
  printf "%-10s %12.2f %14.2f\n", "ratio", km / xm, kk / xk
}'
