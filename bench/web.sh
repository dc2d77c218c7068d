#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Speed and size of the web page (bench/web_bench.mjs): start-up against a
# plain page, the page's size, Calculate in WebAssembly against the native
# core. Builds the page first when it is missing.
#
#   bash bench/web.sh               RUNS=31 bash bench/web.sh
#   KORVALT_PAGE_BEFORE=old/korvalt.html bash bench/web.sh   (another build in the same rounds)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh

build=$(realpath -m "${KORVALT_WEB_BUILD_DIR:-build-web}")
[ -f "$build/korvalt.html" ] || KORVALT_WEB_BUILD_DIR=$build bash scripts/build-web.sh
[ -d tests/web/node_modules/playwright-core ] ||
  (cd tests/web && npm ci --prefer-offline --no-audit --no-fund --loglevel=error)

KORVALT_PAGE=$build/korvalt.html KORVALT_PAGE_BEFORE=${KORVALT_PAGE_BEFORE:-} \
KORVALT_NATIVE_REPLAY=$build/host/bin/korvalt_command_replay \
KORVALT_WASM_REPLAY=$build/wasm/bin/korvalt_command_replay.js \
  node bench/web_bench.mjs
