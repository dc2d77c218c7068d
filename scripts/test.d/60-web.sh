#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The web edition: builds the page with warnings as errors
# (scripts/build-web.sh), runs the core's portable unit tests and the layout
# table's in WebAssembly under node, compares the WebAssembly core's
# Calculate with the native one's (tests/web/core_test.mjs), and tests the
# real page in headless Chromium: the table of user cases
# (tests/web/user_cases.mjs) and the page's own tests (tests/web/page_test.mjs)
# on a desktop's screen and on a phone's, keeping
# its screenshots in the build folder, and the installable site from a local
# server (tests/web/site_test.mjs).
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/lib.sh

build=$(realpath -m "${KORVALT_WEB_BUILD_DIR:-build-web}")
KORVALT_WEB_BUILD_DIR=$build KORVALT_WERROR=ON bash scripts/build-web.sh

# The browser driver at the version of the lock file (from npm's cache when
# it has it).
(cd tests/web && npm ci --prefer-offline --no-audit --no-fund --loglevel=error)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

# The core's and the layout table's unit tests in WebAssembly. A page takes
# its decimal separator from the browser's language, never from the
# environment's locale, so the tests of that are left out.
for tests in core_tests layout_tests; do
  node "$build/wasm/bin/$tests.js" --gtest_filter='-LocaleEnvironment.*' >"$work/$tests.log" 2>&1 ||
    { status=1; cat "$work/$tests.log"; }
  korvalt_counts_add "$(grep -c '^\[       OK \]' "$work/$tests.log" || true)" \
    "$(grep -cE '^\[  FAILED  \] .* \([0-9]+ ms\)$' "$work/$tests.log" || true)"
  tail -n 3 "$work/$tests.log"
done

export KORVALT_NATIVE_REPLAY=$build/host/bin/korvalt_command_replay
export KORVALT_WASM_REPLAY=$build/wasm/bin/korvalt_command_replay.js
export KORVALT_PAGE=$build/korvalt.html KORVALT_LAYOUT=$build/wasm/layout.json
# The page's tests run on a desktop's screen (1024 x 768) and on a phone's
# (360 x 740, with touch), where the page takes its one-column layout.
run_node_tests() {  # LOG TEST...
  local log=$1 passed failed
  shift
  node --test --test-reporter=tap "$@" >"$log" 2>&1 ||
    { status=1; grep -B2 -A30 '^ *not ok' "$log" || cat "$log"; }
  passed=$(sed -n 's/^# pass \([0-9]*\)$/\1/p' "$log")
  failed=$(sed -n 's/^# fail \([0-9]*\)$/\1/p' "$log")
  [ -n "$passed$failed" ] || failed=1
  korvalt_counts_add "${passed:-0}" "${failed:-0}"
  grep -E '^# (tests|pass|fail|skipped)' "$log"
}
export KORVALT_SITE=$build/site
KORVALT_SCREENSHOTS=$build/screenshots KORVALT_PAGE_DEVICE=desktop \
  run_node_tests "$work/web.log" tests/web/core_test.mjs tests/web/page_test.mjs tests/web/site_test.mjs \
    tests/web/user_cases.mjs
KORVALT_SCREENSHOTS=$build/screenshots/phone KORVALT_PAGE_DEVICE=phone \
  run_node_tests "$work/phone.log" tests/web/page_test.mjs tests/web/user_cases.mjs
echo "60-web: screenshots in $build/screenshots"
exit "$status"
