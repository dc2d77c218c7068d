#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# How the Linux program starts under address-space limits (ulimit -v), as
# a table: for each limit, whether its window opens, or what it reports and
# with which exit code, or that it hangs or is killed by a signal. Runs in
# an X server of its own (Xvfb with openbox); the limits that give the same
# outcome in a row are joined into one line.
#
#   bash scripts/memory-limits.sh [program]     default: $KORVALT_BUILD_DIR/bin/korvalt
#
# LIMITS="FROM:TO:STEP" in KiB (default 70000:130000:1000); RUNS (default 1)
# runs at each limit, whose outcomes are listed together where they differ;
# WAIT (default 15) seconds before a start that neither opens its window nor
# ends counts as hanging.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
x_test_name=memory-limits
source "$root/tests/support/x_test.sh"
x_test_program "${1:-$root/${KORVALT_BUILD_DIR:-build}/bin/korvalt}"
require Xvfb openbox xdotool xprop
skip_if_missing
x_test_scratch
fail() {
  echo "memory-limits: $*" >&2
  exit 1
}
x_session_start "$work" || fail "no X server with openbox"

IFS=: read -r from to step <<<"${LIMITS:-70000:130000:1000}"
runs=${RUNS:-1}
wait_seconds=${WAIT:-15}
main_title="Korvalt V1.0"

# outcome LIMIT: one start under LIMIT KiB, described in a few words.
outcome() {
  local limit=$1 rc=0 deadline first
  (
    ulimit -v "$limit"
    exec env LC_ALL=C.UTF-8 "$bin"
  ) >"$work/out" 2>"$work/err" </dev/null &
  program=$!
  deadline=$((SECONDS + wait_seconds))
  while ! exited; do
    if active_is "$main_title"; then
      key alt+F4
      wait_for 10 "the program to end after Alt+F4" exited
      wait "$program" || rc=$?
      echo "window opens (exit $rc after Alt+F4)"
      return
    fi
    if [ "$SECONDS" -ge "$deadline" ]; then
      kill -KILL "$program" 2>/dev/null || true
      wait "$program" 2>/dev/null || true
      echo "hangs"
      return
    fi
    sleep 0.05
  done
  wait "$program" || rc=$?
  first=$(tr -d '\r' <"$work/err" | grep -v '^$' | head -n 2 | paste -sd ' ' | tr -s ' ' | cut -c1-160)
  first=${first//"$bin"/$(basename "$bin")}
  if [ "$rc" -gt 128 ]; then
    echo "killed by SIG$(kill -l $((rc - 128)))${first:+: $first}"
  else
    echo "exit $rc${first:+: $first}"
  fi
}

echo "| address-space limit (KiB) | outcome |"
echo "|---|---|"
previous= start=
flush() {
  [ -n "$previous" ] || return 0
  local range=$start
  [ "$start" = "$last" ] || range="$start–$last"
  printf '| %s | %s |\n' "$range" "$previous"
}
for ((limit = from; limit <= to; limit += step)); do
  results=()
  for ((i = 0; i < runs; i++)); do results+=("$(outcome "$limit")"); done
  summary=$(printf '%s\n' "${results[@]}" | sort | uniq -c |
    awk -v runs="$runs" '{ n = $1; $1 = ""; sub(/^ /, ""); print (runs > 1 ? n "×: " : "") $0 }' |
    paste -sd ';' | sed 's/;/; /g')
  if [ "$summary" != "$previous" ]; then
    flush
    previous=$summary start=$limit
  fi
  last=$limit
done
flush
