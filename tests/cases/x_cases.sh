# SPDX-License-Identifier: MIT
# Runs the table of user cases (user_cases.txt) against a desktop program in
# an X server, by real key presses (xdotool) and the X clipboard (xclip).
# Sourced by an edition's driver after tests/support/x_test.sh and
# x_session_start; the driver sets cases_program (the program file),
# cases_failing (the program built with a main window that cannot be made,
# "" when there is none) and cases_suffix (the extension of a program file,
# as ".exe"), and defines these hooks:
#
#   edition_start LOCALE FILE          starts the program file FILE under
#                                      LOCALE (C.UTF-8, ru_RU.UTF-8 or
#                                      de_DE.UTF-8); sets program (its pid).
#   edition_main_wait                  waits for the main window to take
#                                      keys; sets main_window (its id).
#   edition_box_wait CAPTION           waits for the error box so captioned,
#                                      up to box_seconds (box_wait).
#   edition_box_message                prints the box's message as shown.
#   edition_box_copy                   prints what Ctrl+C in the box copies,
#                                      lines ended by LF.
#
# cases_run EDITION prints one line per case (PASS, FAIL, XFAIL, N/A) and
# returns 1 when any case failed, or a case marked "fails" for EDITION passed.
# KORVALT_CASES, a regular expression, runs only the cases whose name it
# matches.

cases_table="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/user_cases.txt"
main_title="Korvalt V1.0"

# case_text TEXT: the bytes a text of the table stands for: \{COUNTxC}
# repeats the character C, then \n, \r, \\ and \xHH as printf's %b reads
# them. Prints the bytes; a NUL survives only on a pipe.
case_text() {
  local text=$1 out="" count char
  while [[ $text =~ ^(.*)\\\{([0-9]+)x(.)\}(.*)$ ]]; do
    count=${BASH_REMATCH[2]} char=${BASH_REMATCH[3]}
    out=$(printf "%${count}s" "" | tr ' ' "$char")${BASH_REMATCH[4]}$out
    text=${BASH_REMATCH[1]}
  done
  # The text before the last repeat may hold escapes of its own.
  printf '%b' "$text$out"
}

# --- the focus, followed through the tab order --------------------------------------------
read -r -a tab_order <<<"$(sed -n 's/^order //p' "$cases_table")"
focus_index=0
index_of() {
  local i
  for i in "${!tab_order[@]}"; do [ "${tab_order[$i]}" = "$1" ] && { echo "$i"; return; }; done
  fail "the table names no control '$1'"
}
# follow_keys KEYS...: where plain Tab and Shift+Tab move the focus.
follow_keys() {
  local k n=${#tab_order[@]}
  for k in "$@"; do
    case $k in
      Tab) focus_index=$(((focus_index + 1) % n)) ;;
      shift+Tab) focus_index=$(((focus_index + n - 1) % n)) ;;
    esac
  done
}
# go_to NAME: moves the focus to NAME by the shorter way round.
go_to() {
  local to n=${#tab_order[@]} forward i keys=()
  to=$(index_of "$1")
  forward=$(((to - focus_index + n) % n))
  if [ "$forward" -le $((n - forward)) ]; then
    for ((i = 0; i < forward; i++)); do keys+=(Tab); done
  else
    for ((i = 0; i < n - forward; i++)); do keys+=(shift+Tab); done
  fi
  if [ ${#keys[@]} -gt 0 ]; then key "${keys[@]}"; fi
  focus_index=$to
}

# rest_of LINE: what follows the first word of LINE and its space.
rest_of() { if [[ $1 == *" "* ]]; then printf '%s' "${1#* }"; fi; }

# How long a box may take to come. A case marked as failing (which mostly
# fails by a box that never comes) waits less, lest it cost the run minutes.
box_seconds=10

# --- the steps ----------------------------------------------------------------------------
# start [locale=ru|de] [name=NAME] [program=failing]: the program file is
# copied to NAME (korvalt by default) in work/named, since its name makes
# the title, and started; unless it is the failing one, up to its main
# window.
box_caption=
step_start() {
  local locale=C.UTF-8 name="" variant="" option file=$cases_program
  for option in "$@"; do
    case $option in
      locale=*) case ${option#locale=} in ru) locale=ru_RU.UTF-8 ;; de) locale=de_DE.UTF-8 ;; esac ;;
      name=*) name=${option#name=} ;;
      program=*) variant=${option#program=} ;;
      *) fail "unknown start option '$option'" ;;
    esac
  done
  [ "$variant" != failing ] || file=$cases_failing
  [ -n "$file" ] || fail "no failing start program given"
  local copy="$work/named/${name:-korvalt}$cases_suffix"
  mkdir -p "$work/named"
  rm -f "$copy"
  cp "$file" "$copy"
  main_window=
  edition_start "$locale" "$copy"
  [ "$variant" = failing ] || edition_main_wait
  focus_index=0
}

# stop_program: ends the program if it still runs.
stop_program() {
  if [ -n "${program:-}" ] && ! exited; then end_process "$program"; fi
}

# box_wait CAPTION: waits up to box_seconds for the box: another window
# than the main one, active and focused, with the caption CAPTION.
box_wait() {
  box_is() {
    local id
    id=$(xdotool getactivewindow 2>/dev/null) && [ "$id" != "$main_window" ] &&
      [ "$(xdotool getwindowfocus 2>/dev/null)" = "$id" ] &&
      [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "$1" ]
  }
  wait_for "$box_seconds" "the box '$1'" box_is "$1"
}

# A character outside the keyboard map is first bound to a key of its own
# for the rest of the session (keyboard_gives): xdotool would bind it only
# while it types it, and a busy program that reads the map after that has
# read a key that gives nothing.
step_type() {
  local text
  text=$(case_text "$1")
  if LC_ALL=C grep -q '[^ -~]' <<<"$text"; then keyboard_gives "$text"; fi
  xdotool type -- "$text"
}

step_read() {
  local name=$1 expected
  expected=$(case_text "$2")
  go_to "$name"
  if [ -z "$expected" ]; then
    # An empty box gives no copy: what is typed at its end is then all it holds.
    key End
    xdotool type z
    expect_copy "$name, empty" z ctrl+a ctrl+c
    key BackSpace
  else
    expect_copy "$name" "$expected" ctrl+a ctrl+c
  fi
}

# A box that does not come says which window is active instead.
box_timeout() { fail "$* (the active window is '$(active_name)')"; }
step_box() {
  box_caption=$1
  x_test_timeout=box_timeout edition_box_wait "$1"
}

step_message() {
  local expected got
  expected=$(case_text "$1")
  got=$(edition_box_message)
  [ "$got" = "$expected" ] || fail "the box's message: expected '$expected', got '$got'"
}

step_pattern() {
  local got
  got=$(edition_box_message)
  # shellcheck disable=SC2053
  [[ $got == $(case_text "$1") ]] || fail "the box's message '$got' is not like '$1'"
}

# The texts are compared with their line feeds at the end, which a command
# substitution would drop: each gets an "x" after it.
step_copy() {
  local expected got
  expected=$(case_text "$1"; printf x)
  got=$(edition_box_copy; printf x)
  [ "$got" = "$expected" ] || fail "Ctrl+C in the box: expected '${expected%x}', got '${got%x}'"
}

# copy_exact KEYS...: as copy (tests/support/x_test.sh), but the clipboard's
# text as it is, with any line feeds at its end.
copy_exact() {
  copy "$@" >/dev/null
  clipboard
}

# After the box, the main window is active again, or the program has ended.
main_or_ended() { active_is "$main_title" || exited; }
step_close() {
  key "$1"
  wait_for 10 "the main window after the box closed by $1" main_or_ended
  box_caption=
}

step_exit() { expect_exit_code "$1"; }

step_idle() {
  ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$program/stat"; }
  sleep 1
  local before after
  before=$(ticks)
  sleep "$1"
  after=$(ticks)
  [ $((after - before)) -le 1 ] || fail "$((after - before)) clock ticks of CPU in $1 s of idling"
}

# run_step WORD ARGUMENT: one line of a case.
run_step() {
  local word=$1 argument=$2
  case $word in
    start) # shellcheck disable=SC2086
      step_start $argument ;;
    key) # shellcheck disable=SC2086
      key $argument
      # shellcheck disable=SC2086
      follow_keys $argument ;;
    type) step_type "$argument" ;;
    paste) put_clipboard_bytes "$argument" ;;
    read) step_read "${argument%% *}" "$(rest_of "$argument")" ;;
    focus) focus_index=$(index_of "$argument") ;;
    box) step_box "$argument" ;;
    message) step_message "$argument" ;;
    pattern) step_pattern "$argument" ;;
    copy) step_copy "$argument" ;;
    close) step_close "$argument" ;;
    exit) step_exit "$argument" ;;
    idle) step_idle "$argument" ;;
    *) fail "unknown step '$word'" ;;
  esac
}

# put_clipboard_bytes TEXT: the clipboard holds the bytes TEXT stands for,
# offered as UTF8_STRING, xclip's default and the usual offer of X programs.
put_clipboard_bytes() {
  case_text "$1" | clipboard_put
  sleep 0.2
}

# --- the table ----------------------------------------------------------------------------
# How long a case may take: far more than any takes, so that only one that
# is stuck meets it.
case_seconds=120

# run_case STEP...: runs one case in a subshell of its own, which ends its
# program however the case ends; each step is written out before it runs.
# A case that has not ended after case_seconds (four times that for an
# emulated program) fails, naming the step it was at, and its processes
# (a process group of their own) are ended.
run_case() {
  local line seconds=$case_seconds rc=0 ended=
  [ -z "${KORVALT_EMULATED:-}" ] || seconds=$((seconds * 4))
  set -m
  (
    trap 'stop_program' EXIT
    for line in "$@"; do
      printf '%s\n' "$line" >"$work/case.step"
      echo "step: $line"
      run_step "${line%% *}" "$(rest_of "$line")"
      x_tool_check
    done
  ) &
  local case_pid=$!
  set +m
  sleep "$seconds" >/dev/null 2>&1 &
  local timer=$!
  wait -n -p ended "$case_pid" "$timer" || rc=$?
  if [ "$ended" = "$case_pid" ]; then
    end_process "$timer"
    return "$rc"
  fi
  echo "FAIL: the case did not end within $seconds s; it was at the step '$(cat "$work/case.step")'"
  kill -TERM -- -"$case_pid" 2>/dev/null || true
  sleep 1
  kill -KILL -- -"$case_pid" 2>/dev/null || true
  wait "$case_pid" 2>/dev/null || true
  return 1
}

# marked_for EDITION LIST: LIST (comma and space separated) names EDITION.
marked_for() {
  local e
  for e in ${2//,/ }; do [ "$e" = "$1" ] && return 0; done
  return 1
}

cases_run() {
  local edition=$1 name="" not_reason="" fails_reason="" steps=() line word rest
  local passed=0 failed=0 xfailed=0 unhosted=0
  finish_case() {
    [ -n "$name" ] || return 0
    if [ -n "${KORVALT_CASES:-}" ] && ! [[ $name =~ $KORVALT_CASES ]]; then return 0; fi
    if [ -n "$not_reason" ]; then
      echo "N/A   $name: $not_reason"
      unhosted=$((unhosted + 1))
      return 0
    fi
    # The log is a file, not a pipe: xclip, serving the clipboard, stays on
    # after the case with the output it was given open.
    local log="$work/case.log" rc=0
    box_seconds=10
    [ -z "$fails_reason" ] || box_seconds=3
    run_case "${steps[@]}" >"$log" 2>&1 || rc=$?
    if [ -n "$fails_reason" ]; then
      if [ "$rc" -eq 0 ]; then
        echo "FAIL  $name: passes now; remove its mark '$fails_reason'"
        failed=$((failed + 1))
      else
        echo "XFAIL $name: $fails_reason ($(grep -m1 '^FAIL: ' "$log" | cut -c7-200))"
        xfailed=$((xfailed + 1))
      fi
    elif [ "$rc" -eq 0 ]; then
      echo "PASS  $name"
      passed=$((passed + 1))
    else
      echo "FAIL  $name"
      sed 's/^/      /' "$log"
      failed=$((failed + 1))
    fi
  }
  # The whole table is read first: a case may run for minutes.
  local table_lines
  mapfile -t table_lines <"$cases_table"
  for line in "${table_lines[@]}"; do
    line=${line#"${line%%[![:space:]]*}"}
    [ -n "$line" ] && [ "${line:0:1}" != "#" ] || continue
    word=${line%% *}
    rest=$(rest_of "$line")
    case $word in
      order) ;;
      case)
        finish_case
        name=${rest%%:*} not_reason="" fails_reason="" steps=() ;;
      not | fails)
        local editions=${rest%%:*} reason=${rest#*: }
        if marked_for "$edition" "$editions"; then
          if [ "$word" = not ]; then not_reason=$reason; else fails_reason=$reason; fi
        fi ;;
      *) steps+=("$line") ;;
    esac
  done
  finish_case
  echo "$edition: $passed passed, $failed failed, $xfailed failing as marked, $unhosted not for this edition"
  [ "$failed" -eq 0 ]
}
