#!/usr/bin/env bash
# Start-up time, resident memory and idle CPU of Korvalt, next to a bare Qt
# window and xcalc.
#
#   bash bench/startup.sh [KORVALT_BINARY [OTHER_BINARY]]
#
# KORVALT_BINARY defaults to build/bin/korvalt. OTHER_BINARY, when given, is
# measured as a fourth program. NAME and OTHER_NAME label the two (default
# korvalt and the other's file name). The arm64 program under qemu against
# the x86-64 one:
#   NAME=arm64-qemu OTHER_NAME=x86-64 bash bench/startup.sh \
#       build-arm64/emulated/korvalt build/bin/korvalt
#
# The three programs start on the same fresh Xvfb screen without a window
# manager, interleaved, RUNS times each (default 15) after one unmeasured
# warm-up run each: Korvalt, the bare Qt 6 window (a QDialog with one
# QLineEdit, bench/bare_qt_window.cpp: the floor that Qt sets) and xcalc.
# Each run measures the time from spawning the program until the X server
# maps its main window, and VmRSS and RssAnon at that moment
# (bench/startup_probe.cpp). The probe and the bare window are built as
# korvalt_startup_probe and korvalt_bare_qt_window in the build directory,
# KORVALT_BUILD_DIR. Then each program starts once more and stays up for
# IDLE_SECONDS (default 10): the CPU time it uses meanwhile (utime + stime,
# in clock ticks) should be 0. Prints the medians and Korvalt's ratios to
# each of the others.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh

build=${KORVALT_BUILD_DIR:-build}
korvalt=${1:-${KORVALT_BIN:-$build/bin/korvalt}}
runs=${RUNS:-15}
idle_seconds=${IDLE_SECONDS:-10}
xcalc=$(command -v xcalc) || { echo "startup: xcalc (x11-apps) is missing" >&2; exit 1; }
[ -x "$korvalt" ] || { echo "startup: no program at $korvalt (build it first)" >&2; exit 1; }
korvalt=$(realpath -s "$korvalt")  # a launcher keeps its own name
name=${NAME:-korvalt}
other=${2:-}
if [ -n "$other" ]; then
  [ -x "$other" ] || { echo "startup: no program at $other" >&2; exit 1; }
  other=$(realpath -s "$other")
  other_name=${OTHER_NAME:-$(basename "$other")}
fi
cmake --build "$build" --target korvalt_startup_probe korvalt_bare_qt_window >/dev/null
probe=$build/bin/korvalt_startup_probe
bare=$(realpath "$build/bin/korvalt_bare_qt_window")

work=$(mktemp -d)
cleanup() {
  xvfb_stop
  rm -rf "$work"
}
trap cleanup EXIT

# No session bus for any of them: the same for all, and without one
# libdbus would start a bus of its own for each program that looks for it.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"
# A screen of its own, without a window manager.
xvfb_start "$work" 1280x1024x24 || { echo "startup: Xvfb did not start" >&2; exit 1; }

names=("$name" bare_qt xcalc)
declare -A program=(["$name"]=$korvalt [bare_qt]=$bare [xcalc]=$xcalc)
if [ -n "$other" ]; then
  names+=("$other_name")
  program[$other_name]=$other
fi

measure() {  # name [--idle seconds]
  "$probe" --field VmRSS --field RssAnon "${@:2}" "${program[$1]}" 2>>"$work/$1.err" ||
    { cat "$work/$1.err" >&2; echo "startup: $1 failed" >&2; exit 1; }
}

# Warm-up: fills the font and file caches for all.
for n in "${names[@]}"; do measure "$n" >/dev/null; done
for _ in $(seq "$runs"); do
  for n in "${names[@]}"; do measure "$n" >>"$work/$n"; done
done
for n in "${names[@]}"; do measure "$n" --idle "$idle_seconds" >"$work/$n.idle"; done

median() {  # file column
  sort -g -k"$2,$2" "$1" | awk -v c="$2" '{ v[NR] = $c }
    END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.2f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

echo "runs: $runs each, interleaved, on Xvfb $DISPLAY without a window manager"
for n in "${names[@]}"; do
  printf '%-10s start-up (ms): %s\n' "$n" "$(awk '{ printf "%s ", $1 }' "$work/$n")"
done
printf '%-10s %12s %14s %14s %18s\n' "" "median ms" "median VmRSS" "median RssAnon" \
  "CPU ticks idle $idle_seconds s"
for n in "${names[@]}"; do
  awk -v n="$n" -v ms="$(median "$work/$n" 1)" -v rss="$(median "$work/$n" 2)" \
      -v anon="$(median "$work/$n" 3)" -v idle="$(awk '{ print $4 }' "$work/$n.idle")" \
      'BEGIN { printf "%-10s %12.1f %10.1f MiB %10.2f MiB %18s\n", n, ms, rss / 1024, anon / 1024, idle }'
done
for peer in "${names[@]:1}"; do
  awk -v n="$name" -v p="$peer" -v km="$(median "$work/$name" 1)" -v pm="$(median "$work/$peer" 1)" \
      -v kr="$(median "$work/$name" 2)" -v pr="$(median "$work/$peer" 2)" \
      -v ka="$(median "$work/$name" 3)" -v pa="$(median "$work/$peer" 3)" \
      'BEGIN { printf "%s / %-10s time %.3f   VmRSS %.2f   RssAnon %.2f\n", n, p, km / pm, kr / pr, ka / pa }'
done
