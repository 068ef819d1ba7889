#!/usr/bin/env bash
# The browser tests: builds the web site (scripts/build-web.sh), the native decode_screen and
# read_cellmap helpers (in build/, as the test command's release build), puppeteer-core once into
# a cache outside the source tree, then runs tests/web/browser.test.mjs (the game and the demo),
# tests/web/screen_reader.test.mjs (the game through the accessibility tree) and
# tests/web/paint.test.mjs (the painter) and tests/web/wasm_type.test.mjs (the server script's and
# the service worker's type for WebAssembly), one after the other, under Node's test runner against
# Debian's Chromium, headless. The whole run is bounded in time.
set -euo pipefail
cd "$(dirname "$0")/../.."
root="$PWD"
cache="${GLOAM_CACHE_DIR:-$HOME/.cache/gloamreach}"
puppeteer="$cache/web-node-puppeteer-core-24"

bash scripts/build-web.sh

if [ ! -f "$puppeteer/node_modules/puppeteer-core/package.json" ]; then
  mkdir -p "$puppeteer"
  # No browser download: puppeteer-core drives the Chromium that Debian installed.
  timeout 600 npm install --prefix "$puppeteer" --no-audit --no-fund --no-save \
    --loglevel=error puppeteer-core@24 </dev/null
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j2 --target decode_screen read_cellmap

GLOAM_PUPPETEER="$puppeteer" GLOAM_DECODE="$root/build/bin/decode_screen" \
  GLOAM_READ_CELLMAP="$root/build/bin/read_cellmap" GLOAM_SITE="$root/build-web/site" \
  timeout 1800 node --test --test-concurrency=1 --test-reporter=spec \
  tests/web/browser.test.mjs tests/web/screen_reader.test.mjs tests/web/paint.test.mjs \
  tests/web/wasm_type.test.mjs
