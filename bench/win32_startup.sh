#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Start-up time and memory of the Windows edition under Wine, next to a plain
# Win32 program with the same window, a minimal Win32 program with one empty
# window (the floor that Wine itself sets) and the Linux edition, and the
# idle CPU of korvalt.exe.
#
#   bash bench/win32_startup.sh [KORVALT_EXE [LINUX_KORVALT]]
#        (defaults: build-windows/korvalt.exe, build/bin/korvalt)
#   ALSO="before=/path/to/korvalt.exe ..." adds other builds of korvalt.exe
#        to the same interleaved run, each under its name, for a change's
#        before and after in one run.
#
# same.exe is bench/win32_same_controls.cpp: korvalt.exe's 23 child
# controls, texts, font, places and pictures without the program, built with
# the icon, glyph and manifest that korvalt.exe's build made (beside it, in
# win32/res).
# minimal.exe is bench/win32_minimal_window.cpp. Both are built here the way
# korvalt.exe is (MinGW-w64, static, GUI subsystem).
# All start on the same fresh Xvfb screen without a window manager,
# interleaved, RUNS times each (default 15) after one unmeasured warm-up run
# each, in an order shuffled anew for each round (ORDER=rotated: rotated by
# one from round to round). Wine runs in a prefix
# of its own, made first and kept warm: its wineserver stays up for the
# whole run (wineserver -p). Each run measures
# the time from spawning the program (`wine prog.exe`, which runs it in the
# spawned process) until its first window shows its complete first paint
# (the pixels that the warm-up run's window showed when it had settled,
# read back from the X server), and VmRSS of that process when the window
# was mapped (bench/startup_probe.cpp --painted). Then korvalt.exe
# starts once more and stays up for IDLE_SECONDS (default 10): the CPU clock
# ticks it uses meanwhile. Prints the medians and the ratios.
set -euo pipefail
cd "$(dirname "$0")/.."

exe=$(realpath "${1:-build-windows/korvalt.exe}")
linux=${2:-build/bin/korvalt}
runs=${RUNS:-15}
idle_seconds=${IDLE_SECONDS:-10}
[ -f "$exe" ] || { echo "win32_startup: no $exe (bash scripts/build-windows.sh)" >&2; exit 1; }
pictures=$(dirname "$exe")/win32/res
for made in korvalt.ico exit_door.bmp korvalt.manifest; do
  [ -f "$pictures/$made" ] ||
    { echo "win32_startup: no $made in $pictures (bash scripts/build-windows.sh)" >&2; exit 1; }
done
for tool in wine wineserver Xvfb g++ x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-windres; do
  command -v "$tool" >/dev/null ||
    { echo "win32_startup: $tool is missing: bash scripts/setup.sh build windows test" >&2; exit 1; }
done
have_linux=false
if [ -x "$linux" ]; then have_linux=true; linux=$(realpath "$linux"); fi

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  WINEPREFIX="$work/prefix" wineserver -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

g++ -std=c++20 -O2 -Wall -Wextra -Werror -o "$work/probe" bench/startup_probe.cpp -lX11
mingw=(x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -Wall -Wextra -Werror -municode -mwindows -static -s)
"${mingw[@]}" -o "$work/minimal.exe" bench/win32_minimal_window.cpp
x86_64-w64-mingw32-windres -I "$pictures" bench/win32_same_controls.rc -O coff \
  -o "$work/same.res"
"${mingw[@]}" -o "$work/same.exe" bench/win32_same_controls.cpp "$work/same.res" -lcomctl32

export HOME="$work" WINEPREFIX="$work/prefix" WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
DISPLAY='' wineboot -i >/dev/null 2>&1
wineserver -w
[ -d /usr/share/wine/fonts ] && cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
wineserver -p  # stays up: every run finds a warm prefix

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { cat "$work/xvfb.log" >&2; echo "win32_startup: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")"

measure() {  # name program... [--idle seconds first]
  local name=$1
  shift
  LC_ALL=C.UTF-8 "$work/probe" "$@" 2>>"$work/$name.err" ||
    { cat "$work/$name.err" >&2; echo "win32_startup: $name failed" >&2; exit 1; }
}
results="$work/results"
mkdir "$results"

names=(korvalt.exe same.exe minimal.exe)
declare -A also=()
for named in ${ALSO:-}; do
  also[${named%%=*}]=$(realpath "${named#*=}")
  names+=("${named%%=*}")
done
# The warm-up runs keep each window's settled pixels, which the measured
# runs wait for.
measure korvalt.exe --painted "$work/korvalt.exe.picture" wine "$exe" >/dev/null
measure same.exe --painted "$work/same.exe.picture" wine "$work/same.exe" >/dev/null
measure minimal.exe --painted "$work/minimal.exe.picture" wine "$work/minimal.exe" >/dev/null
for n in "${!also[@]}"; do
  measure "$n" --painted "$work/$n.picture" wine "${also[$n]}" >/dev/null
done
if $have_linux; then
  names+=(linux)
  QT_QPA_PLATFORM=xcb measure linux --painted "$work/linux.picture" "$linux" >/dev/null
fi
run_one() {  # name
  case $1 in
    korvalt.exe) measure korvalt.exe --painted "$work/korvalt.exe.picture" wine "$exe" ;;
    same.exe) measure same.exe --painted "$work/same.exe.picture" wine "$work/same.exe" ;;
    minimal.exe) measure minimal.exe --painted "$work/minimal.exe.picture" wine "$work/minimal.exe" ;;
    linux) QT_QPA_PLATFORM=xcb measure linux --painted "$work/linux.picture" "$linux" ;;
    *) measure "$1" --painted "$work/$1.picture" wine "${also[$1]}" ;;
  esac >>"$results/$1"
}
# A start runs a little slower or faster after some programs than after
# others, so no program may always follow the same one. Each round runs the
# programs in an order of its own, shuffled by bash's generator from a fixed
# seed (the same orders in every run of the same list): each program follows
# each other one about equally often. ORDER=rotated instead starts each round
# one program later in the list than the round before, as earlier runs did;
# that keeps the list's cyclic order, so each program follows the same one in
# all rounds but the rounds' first.
RANDOM=1
for round in $(seq "$runs"); do
  order=("${names[@]}")
  if [ "${ORDER:-shuffled}" = rotated ]; then
    for i in "${!names[@]}"; do order[i]=${names[$(((i + round) % ${#names[@]}))]}; done
  else
    for ((i = ${#order[@]} - 1; i > 0; i--)); do
      j=$((RANDOM % (i + 1)))
      t=${order[i]} order[i]=${order[j]} order[j]=$t
    done
  fi
  for n in "${order[@]}"; do run_one "$n"; done
done
measure korvalt.exe --idle "$idle_seconds" wine "$exe" >"$work/korvalt.idle"

median() {  # file column
  sort -g -k"$2,$2" "$1" | awk -v c="$2" '{ v[NR] = $c }
    END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.2f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

echo "runs: $runs each, interleaved, on Xvfb $DISPLAY without a window manager; $(wine --version)"
best() { sort -g -k1,1 "$1" | head -n1 | awk '{ print $1 }'; }
# Columns of each run: ms to the complete first paint, VmRSS at the map
# (KiB), ms to the map.
for n in "${names[@]}"; do
  printf '%-12s ms to paint: %s\n' "$n" "$(awk '{ printf "%s ", $1 }' "$results/$n")"
done
printf '%-12s %14s %14s %12s %14s\n' "" "painted, median" "painted, best" "map, median" "median VmRSS"
for n in "${names[@]}"; do
  printf '%-12s %11.1f ms %11.1f ms %9.1f ms %10.1f MiB\n' "$n" "$(median "$results/$n" 1)" \
    "$(best "$results/$n")" "$(median "$results/$n" 3)" \
    "$(awk -v k="$(median "$results/$n" 2)" 'BEGIN { print k / 1024 }')"
done
ratio() {  # what numerator denominator
  awk -v w="$1" -v a="$2" -v b="$3" 'BEGIN { printf "%-34s %.2f\n", w, a / b }'
}
ratio "korvalt.exe / same.exe, median" "$(median "$results/korvalt.exe" 1)" "$(median "$results/same.exe" 1)"
# Line i of each results file is round i: the ratio within each round.
round_ratios() {  # numerator denominator
  paste -d' ' <(awk '{ print $1 }' "$results/$1") <(awk '{ print $1 }' "$results/$2") |
    awk '{ printf "%.4f\n", $1 / $2 }' >"$work/round_ratios"
  median "$work/round_ratios" 1
}
printf '%-34s %.3f\n' "korvalt.exe / same.exe, round by round" "$(round_ratios korvalt.exe same.exe)"
ratio "korvalt.exe / same.exe, best" "$(best "$results/korvalt.exe")" "$(best "$results/same.exe")"
ratio "korvalt.exe / minimal.exe, median" "$(median "$results/korvalt.exe" 1)" "$(median "$results/minimal.exe" 1)"
ratio "korvalt.exe / minimal.exe, best" "$(best "$results/korvalt.exe")" "$(best "$results/minimal.exe")"
for n in "${!also[@]}"; do
  ratio "$n / same.exe, median" "$(median "$results/$n" 1)" "$(median "$results/same.exe" 1)"
  printf '%-34s %.3f\n' "$n / same.exe, round by round" "$(round_ratios "$n" same.exe)"
  ratio "korvalt.exe / $n, median" "$(median "$results/korvalt.exe" 1)" "$(median "$results/$n" 1)"
done
if $have_linux; then
  ratio "korvalt.exe / Linux edition, median" "$(median "$results/korvalt.exe" 1)" "$(median "$results/linux" 1)"
fi
echo "korvalt.exe CPU ticks while idle for $idle_seconds s: $(awk '{ print $3 }' "$work/korvalt.idle")"
echo "korvalt.exe size: $(stat -c %s "$exe") bytes"
