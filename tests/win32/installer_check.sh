#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs Korvalt with its per-user installer under Wine, as a user without
# administrator rights would (silently, /S), and checks what it leaves: the
# program in the user's own program folder, the Start-menu entry, the
# uninstall entry under HKCU; that the uninstaller removes nothing while
# Korvalt runs, and that the installer speaks the user's language (Russian
# or English); then uninstalls and checks that all of it is gone again.
#
#   installer_check.sh SETUP.EXE
#
# Runs in a Wine prefix of its own, made in a temporary folder. Exit code 77
# (skipped) when Wine is missing, except under CI=true.
set -euo pipefail

setup=$(realpath "$1")
for tool in wine wineboot wineserver winepath Xvfb xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "installer: $tool is missing (scripts/setup.sh installs it)" >&2
    if [ "${CI:-}" = true ]; then exit 1; fi
    exit 77
  fi
done

source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"
wine_scratch
unset DISPLAY  # silent runs: no window needed, until the checks below that want one

fail() { echo "installer: FAIL: $*" >&2; exit 1; }

# Each Wine step and X tool has a deadline: one that is stuck fails the
# check, naming it. (A program run in the background is started with
# "command wine", so that its process id is Wine's own.)
deadline() {
  local rc=0
  timeout -k 5 60 "$@" || rc=$?
  if [ "$rc" -eq 124 ] || [ "$rc" -eq 137 ]; then fail "'$*' did not end within 60 s"; fi
  return "$rc"
}
wine() { deadline wine "$@"; }
wineserver() { deadline wineserver "$@"; }
winepath() { deadline winepath "$@"; }
xdotool() { deadline xdotool "$@"; }

wine_prefix_make "$work" || fail "wineboot -i: $(tail -3 "$work/wineboot.log")"

user_dir() {  # the Unix path of a Windows folder of the user, e.g. LOCALAPPDATA
  local win
  win=$(wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r')
  winepath -u "$win" 2>/dev/null
}

wine "$setup" /S || fail "the installer ended with $?"
wineserver -w
programs=$(user_dir LOCALAPPDATA)/Programs/Korvalt
start_menu=$(user_dir APPDATA)/Microsoft/Windows/Start\ Menu/Programs
[ -f "$programs/korvalt.exe" ] || fail "no $programs/korvalt.exe"
[ -f "$programs/uninstall.exe" ] || fail "no uninstaller in $programs"
[ -f "$start_menu/Korvalt.lnk" ] || fail "no Start-menu entry in $start_menu"
cmp -s "$programs/korvalt.exe" "$(dirname "$setup")/korvalt.exe" || fail "the installed program differs"
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Korvalt'
wine reg query "$key" /v UninstallString >/dev/null 2>&1 || fail "no uninstall entry under HKCU"
# Apps & features shows the size of the installed folder, in KiB.
estimated=$(wine reg query "$key" /v EstimatedSize 2>/dev/null | tr -d '\r' |
            sed -n 's/.*REG_DWORD[[:space:]]*0x\([0-9a-fA-F]*\).*/\1/p' || true)
[ -n "$estimated" ] || fail "the uninstall entry has no EstimatedSize"
installed_kib=$(( $(cat "$programs"/* | wc -c) / 1024 ))
[ $((16#$estimated)) -ge $((installed_kib - 1)) ] && [ $((16#$estimated)) -le $((installed_kib + 1)) ] ||
  fail "EstimatedSize is $((16#$estimated)) KiB, the installed folder $installed_kib KiB"
wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Korvalt' >/dev/null 2>&1 &&
  fail "an uninstall entry under HKLM: the installer should not need administrator rights"

# The installer's window speaks the language of the user's interface
# (Wine takes it from LC_ALL): its caption (the Modern UI ends it with a
# blank), then Cancel (Escape) ends it.
# Wine's session so far has no display: end it, so the next one has the X server.
wineserver -k
wineserver -w
xvfb_start "$work" || fail "no X server"
shows_caption() {  # locale caption
  LC_ALL=$1 command wine "$setup" &
  local pid=$! found=
  for _ in $(seq 600); do
    found=$(xdotool search --name "^$2 ?\$" 2>/dev/null | head -n1) && [ -n "$found" ] && break
    sleep 0.1
  done
  if [ -z "$found" ]; then
    kill "$pid" 2>/dev/null || true
    fail "no installer window '$2' under $1; windows: $(xdotool search --name . getwindowname %@ 2>/dev/null | tr '\n' '|')"
  fi
  xdotool key --window "$found" Escape
  for _ in $(seq 300); do process_gone "$pid" && break; sleep 0.1; done
  process_gone "$pid" || { end_process "$pid"; fail "the installer under $1 did not end on Escape"; }
  wait "$pid" || true
  wineserver -w
}
shows_caption ru_RU.UTF-8 "Установка Korvalt 1.0.0"
shows_caption C.UTF-8 "Korvalt 1.0.0 Setup"

# While Korvalt runs, the uninstaller removes nothing. Run silently in its
# own folder (_?=, so that its exit code is the uninstaller's own and not
# that of the copy it starts) it ends with a non-zero code.
command wine "$programs/korvalt.exe" &
korvalt=$!
for _ in $(seq 300); do xdotool search --name "^Korvalt V1.0\$" >/dev/null 2>&1 && break; sleep 0.1; done
rc=0
wine "$programs/uninstall.exe" /S "_?=$(winepath -w "$programs")" || rc=$?
[ "$rc" -ne 0 ] || fail "the uninstaller ended with 0 while Korvalt runs"
wine "$programs/uninstall.exe" /S
sleep 3
[ -f "$programs/korvalt.exe" ] || fail "the uninstaller removed korvalt.exe while it runs"
[ -f "$start_menu/Korvalt.lnk" ] || fail "the uninstaller removed the Start-menu entry while Korvalt runs"
wine reg query "$key" /v UninstallString >/dev/null 2>&1 ||
  fail "the uninstaller removed the uninstall entry while Korvalt runs"
end_process "$korvalt"
wineserver -k
wineserver -w
xvfb_stop
unset DISPLAY

# The uninstaller copies itself to a temporary folder and runs from there.
wine "$programs/uninstall.exe" /S || fail "the uninstaller ended with $?"
wineserver -w
for _ in $(seq 100); do [ -e "$programs/korvalt.exe" ] || break; sleep 0.1; done
[ ! -e "$programs/korvalt.exe" ] || fail "the uninstaller left korvalt.exe"
[ ! -e "$start_menu/Korvalt.lnk" ] || fail "the uninstaller left the Start-menu entry"
wine reg query "$key" >/dev/null 2>&1 && fail "the uninstaller left the uninstall entry"
# Its copy in the temporary folder goes too, a moment after it has ended.
temp=$(user_dir TEMP)
copies() { find "$temp" -maxdepth 1 -name '~nsu*.tmp' 2>/dev/null; }
for _ in $(seq 150); do [ -z "$(copies)" ] && break; sleep 0.1; done
[ -z "$(copies)" ] || fail "the uninstaller left its copy: $(find "$temp" -path '*~nsu*' | tr '\n' ' ')"
echo "installer: all checks passed"
