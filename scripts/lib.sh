# SPDX-License-Identifier: MIT
# Shared by the scripts in scripts/, scripts/test.d/ and bench/: source it
# from a bash script that runs with set -euo pipefail.
#   source "$(dirname "$0")/lib.sh"

# Parallel jobs for builds and ctest: KORVALT_JOBS, else one per processor.
korvalt_jobs=${KORVALT_JOBS:-$(nproc)}
korvalt_lib_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# korvalt_packages [GROUP...]: the packages of these groups of
# scripts/packages.txt, one a line; every group's when none is named.
korvalt_packages() {
  local list="$korvalt_lib_dir/packages.txt" group
  for group in "$@"; do
    grep -qxF "[$group]" "$list" || { echo "no package group '$group' in $list" >&2; return 1; }
  done
  local line current= want p
  while IFS= read -r line; do
    line=${line%%#*}
    if [[ $line =~ ^\[([a-z0-9-]+)\]$ ]]; then
      current=${BASH_REMATCH[1]}
      continue
    fi
    want=$(( $# == 0 ))
    for group in "$@"; do [ "$group" = "$current" ] && want=1; done
    if [ "$want" -eq 1 ] && [ -n "$current" ]; then
      for p in $line; do printf '%s\n' "$p"; done
    fi
  done <"$list"
}

# xvfb_start DIRECTORY [SCREEN]: starts an X server of its own (Xvfb picks a
# free display number and writes it to a descriptor, -displayfd), exports
# DISPLAY, and keeps its process id for xvfb_stop. Its log goes to
# DIRECTORY/xvfb.log. SCREEN is WIDTHxHEIGHTxDEPTH, default 1024x768x24.
# The display it names must open for a client (xprop, where installed): one
# that does not within 5 seconds, which beside many other X servers has
# been seen once, is given up and a new server started, three times at
# most; each server given up is added, with its log, to
# DIRECTORY/xvfb.failures. After the third the servers' logs and the
# client's error are printed and it returns 1.
xvfb_pid=
xvfb_start() {
  local dir=$1 screen=${2:-1024x768x24} attempt
  for attempt in 1 2 3; do
    xvfb_start_once "$dir" "$screen" || return 1
    xvfb_opens && return 0
    echo "Xvfb: display $DISPLAY (attempt $attempt) does not open: $(cat "$dir/xvfb.open" 2>/dev/null)" \
      >>"$dir/xvfb.failures"
    cat "$dir/xvfb.log" >>"$dir/xvfb.failures"
    xvfb_stop
  done
  cat "$dir/xvfb.failures" >&2
  echo "Xvfb: no display that opens after 3 servers" >&2
  return 1
}

xvfb_start_once() {
  local dir=$1 screen=$2 i
  : >"$dir/xvfb.display"
  # Its standard output is not the caller's: a server that outlived the
  # script would hold a pipe that the caller reads to its end.
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$dir/xvfb.display" >/dev/null \
    2>"$dir/xvfb.log" &
  xvfb_pid=$!
  for ((i = 0; i < 200; i++)); do
    [ -s "$dir/xvfb.display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  if [ ! -s "$dir/xvfb.display" ]; then
    cat "$dir/xvfb.log" >&2
    echo "Xvfb did not start" >&2
    xvfb_stop
    return 1
  fi
  DISPLAY=":$(head -n 1 "$dir/xvfb.display")"
  export DISPLAY
  xvfb_dir=$dir
}

# xvfb_opens: a client can open $DISPLAY (checked with xprop, when it is
# there), within 5 seconds; the last error is kept in xvfb.open.
xvfb_opens() {
  local i
  command -v xprop >/dev/null 2>&1 || return 0
  for ((i = 0; i < 100; i++)); do
    xprop -root -display "$DISPLAY" _NET_SUPPORTED >/dev/null 2>"$xvfb_dir/xvfb.open" && return 0
    kill -0 "$xvfb_pid" 2>/dev/null || return 1
    sleep 0.05
  done
  return 1
}

# xvfb_stop: ends the X server that xvfb_start started, if any.
xvfb_stop() {
  if [ -n "$xvfb_pid" ]; then
    end_process "$xvfb_pid"
    xvfb_pid=
  fi
}

# end_process PID: ends the child process PID (SIGTERM) and waits for it; one
# that is still there after 5 seconds is named on standard error and killed
# (SIGKILL), so that the caller never waits for ever.
end_process() {
  local pid=$1 i
  kill "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null || true; return 0; }
  for ((i = 0; i < 100; i++)); do
    process_gone "$pid" && break
    sleep 0.05
  done
  if ! process_gone "$pid"; then
    echo "$(basename "$0"): $(cat "/proc/$pid/comm" 2>/dev/null) ($pid) did not end on SIGTERM; killed" >&2
    kill -KILL "$pid" 2>/dev/null || true
  fi
  wait "$pid" 2>/dev/null || true
}

# process_gone PID: the process PID has ended (a child that has ended stays
# a zombie until it is waited for).
process_gone() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
  [[ $stat =~ ^[0-9]+\ \(.*\)\ Z ]]
}

# wine_prefix_make DIRECTORY: makes a Wine prefix of its own,
# DIRECTORY/prefix, without a display (wineboot -i, its log in
# DIRECTORY/wineboot.log): a 64-bit Windows with no Mono or Gecko installer
# and Wine's traces off, exported (WINEPREFIX and the rest) for the Wine
# programs run after it. Wine's fonts (MS Sans Serif, Tahoma) go to
# C:\Windows\Fonts, where a Windows system has them: Debian's fonts-wine
# keeps them in /usr/share/wine/fonts, where this Wine does not look by
# itself. Returns 1 when wineboot fails or does not end within 5 minutes
# (about 7 seconds is usual).
wine_prefix=
wine_prefix_make() {
  wine_prefix=$1/prefix
  export WINEPREFIX="$wine_prefix" WINEARCH=win64 WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  DISPLAY='' timeout -k 5 300 wineboot -i >"$1/wineboot.log" 2>&1 || return 1
  wine_server_wait || return 1
  if [ -d /usr/share/wine/fonts ]; then
    cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" || return 1
  fi
}

# wine_server_wait: waits until the Wine server of the prefix has ended
# (wineserver -w), 2 minutes at most; returns 1 after that, or when it fails.
wine_server_wait() {
  local rc=0
  timeout -k 5 120 wineserver -w || rc=$?
  [ "$rc" -ne 124 ] && [ "$rc" -ne 137 ] || echo "wineserver -w: the Wine server did not end within 120 s" >&2
  return "$rc"
}

# wine_prefix_end: ends the Wine server of the prefix that wine_prefix_make
# made, and with it every Wine process there; a prefix of the user's own is
# left alone.
wine_prefix_end() {
  if [ -n "$wine_prefix" ] && [ -d "$wine_prefix" ]; then
    WINEPREFIX="$wine_prefix" timeout -k 5 30 wineserver -k 2>/dev/null || true
  fi
}

# wine_scratch: work, a scratch folder, made the home folder (HOME) of what
# runs after; at exit the Wine server of a prefix made there
# (wine_prefix_end) ends, then the X server (xvfb_start), and the folder is
# removed.
wine_scratch() {
  work=$(mktemp -d)
  export HOME="$work"
  trap wine_scratch_cleanup EXIT
}
wine_scratch_cleanup() {
  wine_prefix_end
  xvfb_stop
  rm -rf "$work"
}

# korvalt_ctest CTEST-ARGUMENTS...: runs ctest with the output of failing
# tests, and returns its exit code. Its counts are read from ctest's JUnit
# report: "run" is passed, a skip by SKIP_RETURN_CODE is skipped, a disabled
# test is neither, everything else (failed, not run, timed out) is failed.
# When KORVALT_TEST_COUNTS names a file, one line "passed failed skipped" is
# added to it per run, for the closing line of scripts/test.sh.
korvalt_ctest() {
  local report rc=0
  report=$(mktemp --suffix=.xml)
  ctest --output-on-failure -j"$korvalt_jobs" --output-junit "$report" "$@" || rc=$?
  local total=0 passed=0 skipped=0 disabled=0 failed
  if [ -s "$report" ]; then
    total=$(grep -c '<testcase ' "$report" || true)
    passed=$(grep -c '<testcase .* status="run"' "$report" || true)
    skipped=$(grep -c '<skipped message="SKIP_RETURN_CODE=' "$report" || true)
    disabled=$(grep -c '<testcase .* status="disabled"' "$report" || true)
  fi
  failed=$((total - passed - skipped - disabled))
  # A ctest that fails before any test ran (no tests found, a bad argument)
  # counts as one failure.
  if [ "$rc" -ne 0 ] && [ "$failed" -eq 0 ]; then failed=1; fi
  rm -f "$report"
  if [ -n "${KORVALT_TEST_COUNTS:-}" ]; then
    echo "$passed $failed $skipped" >>"$KORVALT_TEST_COUNTS"
  fi
  return "$rc"
}

# korvalt_counts_add PASSED FAILED: adds a result that ctest did not count
# (a test step that failed outside ctest).
korvalt_counts_add() {
  if [ -n "${KORVALT_TEST_COUNTS:-}" ]; then echo "$1 $2 0" >>"$KORVALT_TEST_COUNTS"; fi
}

# korvalt_lintian DEB REPORT: checks the Debian package DEB with lintian,
# every tag shown, into the file REPORT; prints the report and its counts.
# Returns 1 when lintian reports an error.
korvalt_lintian() {
  local rc=0
  lintian --fail-on error --display-info --tag-display-limit 0 "$1" >"$2" 2>&1 || rc=$?
  if [ -s "$2" ]; then
    echo "lintian says about $(basename "$1"):"
    sed 's/^/  /' "$2"
  fi
  echo "lintian: $(grep -c '^E:' "$2" || true) errors, $(grep -c '^W:' "$2" || true) warnings"
  [ "$rc" -eq 0 ]
}

# korvalt_require GROUP COMMAND...: ends the script at once, naming the
# package group of scripts/packages.txt to install, when a command is missing.
korvalt_require() {
  local group=$1 tool
  shift
  for tool in "$@"; do
    command -v "$tool" >/dev/null ||
      { echo "$(basename "$0"): $tool is missing: install it with: bash scripts/setup.sh $group" >&2; exit 1; }
  done
}
