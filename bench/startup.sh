#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up time, resident memory and idle CPU of Korvalt, next to a plain Qt
# program with the same window, a bare Qt window and xcalc.
#
#   bash bench/startup.sh [KORVALT_BINARY [OTHER_BINARY]]
#
# KORVALT_BINARY defaults to build/bin/korvalt. OTHER_BINARY, when given, is
# measured as a fifth program. NAME and OTHER_NAME label the two (default
# korvalt and the other's file name). The arm64 program under qemu against
# the x86-64 one:
#   NAME=arm64-qemu OTHER_NAME=x86-64 bash bench/startup.sh \
#       build-arm64/emulated/korvalt build/bin/korvalt
#
# The programs start on the same fresh Xvfb screen without a window manager,
# interleaved, RUNS times each (default 15) after one unmeasured warm-up run
# each: Korvalt; qt_same, a plain Qt program with Korvalt's 23 widgets,
# texts, font, places and pictures (bench/qt_same_controls.cpp: the same
# window without the program); bare_qt, a QDialog with one QLineEdit
# (bench/bare_qt_window.cpp: the floor that Qt sets); and xcalc. Each run
# measures the time from spawning the program until the X server maps its
# main window, and VmRSS and RssAnon at that moment (bench/startup_probe.cpp).
# The probe and the two Qt programs are compiled here, into a temporary
# folder, so any build of Korvalt can be measured (that of scripts/run.sh
# too); they need the "build" and "test" groups of scripts/packages.txt.
# Then each program starts once more and stays up for IDLE_SECONDS (default
# 10): the CPU time it uses meanwhile (utime + stime, in clock ticks) should
# be 0. Prints the medians and Korvalt's ratios to each of the others.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh

build=${KORVALT_BUILD_DIR:-build}
korvalt=${1:-${KORVALT_BIN:-$build/bin/korvalt}}
runs=${RUNS:-15}
idle_seconds=${IDLE_SECONDS:-10}
need() {  # command package
  command -v "$1" >/dev/null ||
    { echo "startup: $1 ($2) is missing: bash scripts/setup.sh build test" >&2; exit 1; }
}
need xcalc x11-apps
need Xvfb xvfb
need g++ build-essential
need pkg-config pkg-config
pkg-config --exists Qt6Widgets x11 ||
  { echo "startup: Qt 6 or Xlib headers (qt6-base-dev, libx11-dev) are missing:" \
      "bash scripts/setup.sh build test" >&2; exit 1; }
xcalc=$(command -v xcalc)
[ -x "$korvalt" ] || { echo "startup: no program at $korvalt (build it first)" >&2; exit 1; }
korvalt=$(realpath -s "$korvalt")  # a launcher keeps its own name
name=${NAME:-korvalt}
other=${2:-}
if [ -n "$other" ]; then
  [ -x "$other" ] || { echo "startup: no program at $other" >&2; exit 1; }
  other=$(realpath -s "$other")
  other_name=${OTHER_NAME:-$(basename "$other")}
fi

work=$(mktemp -d)
cleanup() {
  xvfb_stop
  rm -rf "$work"
}
trap cleanup EXIT

# The probe and the peers, built as a user would build such programs.
mkdir "$work/bin"
compile() {  # output source libraries...
  # shellcheck disable=SC2046  # pkg-config gives several words
  g++ -std=c++20 -O2 -fPIC -Wall -Wextra -o "$work/bin/$1" "bench/$2" \
    $(pkg-config --cflags --libs "${@:3}")
}
compile probe startup_probe.cpp x11 &
compiling=($!)
compile qt_same qt_same_controls.cpp Qt6Widgets &
compiling+=($!)
compile bare_qt bare_qt_window.cpp Qt6Widgets &
compiling+=($!)
for pid in "${compiling[@]}"; do
  wait "$pid" || { echo "startup: the probe or a peer did not compile" >&2; exit 1; }
done
probe=$work/bin/probe

# No session bus for any of them: the same for all, and without one
# libdbus would start a bus of its own for each program that looks for it.
export DBUS_SESSION_BUS_ADDRESS="unix:path=$work/no-bus"
# A screen of its own, without a window manager.
xvfb_start "$work" 1280x1024x24 || { echo "startup: Xvfb did not start" >&2; exit 1; }

names=("$name" qt_same bare_qt xcalc)
declare -A program=(["$name"]=$korvalt [qt_same]=$work/bin/qt_same [bare_qt]=$work/bin/bare_qt [xcalc]=$xcalc)
if [ -n "$other" ]; then
  names+=("$other_name")
  program[$other_name]=$other
fi

measure() {  # name [--idle SECONDS | --painted PICTURE]
  "$probe" --field VmRSS --field RssAnon "${@:2}" "${program[$1]}" 2>>"$work/$1.err" ||
    { cat "$work/$1.err" >&2; echo "startup: $1 failed" >&2; exit 1; }
}

# Warm-up: fills the font and file caches for all, and keeps each window's
# settled pixels, which the measured runs wait for.
for n in "${names[@]}"; do measure "$n" --painted "$work/$n.picture" >/dev/null; done
for _ in $(seq "$runs"); do
  for n in "${names[@]}"; do measure "$n" --painted "$work/$n.picture" >>"$work/$n"; done
done
for n in "${names[@]}"; do measure "$n" --idle "$idle_seconds" >"$work/$n.idle"; done

median() {  # file column
  sort -g -k"$2,$2" "$1" | awk -v c="$2" '{ v[NR] = $c }
    END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.2f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# Columns of each run: ms to the complete first paint, VmRSS and RssAnon at
# the map (KiB), ms to the map.
echo "runs: $runs each, interleaved, on Xvfb $DISPLAY without a window manager"
for n in "${names[@]}"; do
  printf '%-10s ms to map, to paint: %s\n' "$n" "$(awk '{ printf "%s,%s ", $4, $1 }' "$work/$n")"
done
printf '%-10s %10s %12s %14s %14s %18s\n' "" "map ms" "painted ms" "VmRSS" "RssAnon" \
  "CPU ticks idle $idle_seconds s"
for n in "${names[@]}"; do
  awk -v n="$n" -v map="$(median "$work/$n" 4)" -v paint="$(median "$work/$n" 1)" \
      -v rss="$(median "$work/$n" 2)" -v anon="$(median "$work/$n" 3)" \
      -v idle="$(awk '{ print $4 }' "$work/$n.idle")" \
      'BEGIN { printf "%-10s %10.1f %12.1f %10.1f MiB %10.2f MiB %18s\n", n, map, paint, rss / 1024, anon / 1024, idle }'
done
echo "medians' ratios:"
for peer in "${names[@]:1}"; do
  awk -v n="$name" -v p="$peer" -v km="$(median "$work/$name" 4)" -v pm="$(median "$work/$peer" 4)" \
      -v kp="$(median "$work/$name" 1)" -v pp="$(median "$work/$peer" 1)" \
      -v kr="$(median "$work/$name" 2)" -v pr="$(median "$work/$peer" 2)" \
      -v ka="$(median "$work/$name" 3)" -v pa="$(median "$work/$peer" 3)" \
      'BEGIN { printf "%s / %-10s map %.3f   painted %.3f   VmRSS %.2f   RssAnon %.2f\n", n, p, km / pm, kp / pp, kr / pr, ka / pa }'
done
