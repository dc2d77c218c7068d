#!/usr/bin/env bash
# Builds Korvalt's web page on Debian 12: the page generator for this
# machine, then, with emscripten, the core in WebAssembly and the page around
# it, one self-contained file.
#
#   bash scripts/build-web.sh
#
# Leaves build-web/korvalt.html. KORVALT_WEB_BUILD_DIR names another folder;
# KORVALT_BUILD_TESTS=OFF leaves the core's and the layout table's tests
# (run under node) out;
# KORVALT_WERROR=ON makes warnings errors (as the test command does).
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/lib.sh

# The build tools and the window font (build), emscripten, Chromium and
# fonttools (web), and for the tests googletest's sources (test).
groups=(build web)
[ "${KORVALT_BUILD_TESTS:-ON}" = OFF ] || groups+=(test)
bash scripts/setup.sh "${groups[@]}"

for tool in emcmake em++ node; do
  command -v "$tool" >/dev/null 2>&1 ||
    { echo "build-web: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done

out=$(realpath -m "${KORVALT_WEB_BUILD_DIR:-build-web}")
werror=${KORVALT_WERROR:-OFF}

# The page generator runs on this machine: a build of its own, with no Qt;
# the native command replay is what the WebAssembly one is compared with.
cmake -S . -B "$out/host" -DCMAKE_BUILD_TYPE=Release -DKORVALT_WERROR="$werror" \
  -DKORVALT_BUILD_GUI=OFF -DKORVALT_BUILD_TESTS=OFF -DKORVALT_BUILD_BENCHMARKS=OFF
cmake --build "$out/host" --target korvalt_page_generator korvalt_command_replay -j"$korvalt_jobs"

# Debian's emscripten finds its JavaScript modules there when it links. Its
# default emulator for the tests passes node an option Node 20 refuses.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B "$out/wasm" -DCMAKE_BUILD_TYPE=Release -DKORVALT_WERROR="$werror" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node)" \
  -DKORVALT_BUILD_GUI=OFF -DKORVALT_BUILD_BENCHMARKS=OFF \
  -DKORVALT_BUILD_TESTS="${KORVALT_BUILD_TESTS:-ON}" \
  -DKORVALT_PAGE_GENERATOR="$out/host/bin/korvalt_page_generator"
cmake --build "$out/wasm" -j"$korvalt_jobs"

cp "$out/wasm/korvalt.html" "$out/korvalt.html"
ls -l "$out/korvalt.html"
