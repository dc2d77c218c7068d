# SPDX-License-Identifier: MIT
# Shared by the scripts that drive korvalt.exe under Wine in an X session of
# their own: source it after tests/support/x_test.sh. The script defines
# fail MESSAGE before it calls wine_test_start.

# wine_test_program EXE [FAILING]: sets exe to the program EXE and failing
# to FAILING ("" when not given), as absolute paths; exits 1 when EXE is
# not a file.
wine_test_program() {
  exe=${1:-}
  if [ -z "$exe" ] || [ ! -f "$exe" ]; then
    echo "$x_test_name: no program to run: '$exe'" >&2
    exit 1
  fi
  exe=$(realpath "$exe")
  failing=${2:-}
  [ -z "$failing" ] || failing=$(realpath "$failing")
}

# wine_test_start TOOL...: with Wine, the X tools and each TOOL on PATH
# (else skipped, skip_if_missing), makes the scratch folder work
# (x_test_scratch), starts the X session there (x_session_start), and makes
# a Wine prefix in it (wine_prefix_make).
wine_test_start() {
  require wine wineboot wineserver Xvfb openbox xdotool xclip xprop /usr/bin/python3 "$@"
  skip_if_missing
  x_test_scratch
  x_session_start "$work" || fail "no X server with openbox"
  wine_prefix_make "$work" || fail "wineboot -i: $(tail -3 "$work/wineboot.log")"
}

# Wine's own processes end with its server, before the X session and the
# scratch folder go.
x_test_at_exit() { wine_prefix_end; }
