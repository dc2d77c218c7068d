#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds Korvalt's web page on Debian 12: the page generator for this
# machine, then, with emscripten, the core in WebAssembly and the page around
# it, one self-contained file.
#
#   bash scripts/build-web.sh
#
# Leaves build-web/korvalt.html, and build-web/site/ for a static server
# (the page as index.html, installable and working offline).
# KORVALT_WEB_BUILD_DIR names another folder;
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

# The installable site, for any static server: the same page as index.html
# with a link to its manifest, the manifest and the icons, and the service
# worker, whose cache is named by this build (the version and the start of
# the page's SHA-256), so that a new build's page replaces an old cached one.
site=$out/site
rm -rf "$site"
mkdir -p "$site"
cp "$out/wasm/site/manifest.webmanifest" "$out/wasm/site/"icon-*.png "$site/"
sed '/^<meta name="viewport"/a <link rel="manifest" href="manifest.webmanifest">' \
  "$out/korvalt.html" >"$site/index.html"
[ "$(grep -c '^<link rel="manifest"' "$site/index.html")" = 1 ] ||
  { echo "build-web: the page has no viewport line to put the manifest's link after" >&2; exit 1; }
version=$(sed -n 's/^<meta name="generator" content="Korvalt \(.*\)">$/\1/p' "$out/korvalt.html")
hash=$(sha256sum "$site/index.html" | cut -c1-12)
sed "s/@CACHE_NAME@/korvalt-$version-$hash/" web/service-worker.js >"$site/service-worker.js"
ls -l "$out/korvalt.html" "$site"
