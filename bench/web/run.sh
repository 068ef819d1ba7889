#!/usr/bin/env bash
# The web game's first frame beside its floors (bench/README.md): builds the site
# (scripts/build-web.sh; SKIP_BUILD=1 takes build-web/site as it is), the floor program and the
# plain page (bench/web/build.sh), then runs bench/web_first_frame.mjs in headless Chromium
# against a server of its own on 127.0.0.1. RUNS= sets the rounds (default 7), GLOAM_JSON= a file
# for every sample. Needs no network once puppeteer-core is in its cache (scripts/web/test.sh
# puts it there, or this script the first time).
set -euo pipefail
cd "$(dirname "$0")/../.."
cache="${GLOAM_CACHE_DIR:-$HOME/.cache/gloamreach}"
puppeteer="$cache/web-node-puppeteer-core-24"

if [ "${SKIP_BUILD:-0}" != 1 ]; then
  nice bash scripts/build-web.sh >&2
fi
bench_site="$(nice bash bench/web/build.sh)"
if [ ! -f "$puppeteer/node_modules/puppeteer-core/package.json" ]; then
  mkdir -p "$puppeteer"
  timeout 600 npm install --prefix "$puppeteer" --no-audit --no-fund --no-save \
    --loglevel=error puppeteer-core@24 </dev/null
fi
# Sizes as sent and as a server would gzip them.
for file in "${GLOAM_SITE:-build-web/site}"/gloamreach.{js,wasm,data} "$bench_site"/floor.{js,wasm}; do
  [ -f "$file" ] || continue
  printf '%-32s %9d bytes, gzipped %8d\n' "${file##*/}" "$(stat -c %s "$file")" \
    "$(gzip -9c "$file" | wc -c)"
done
GLOAM_PUPPETEER="$puppeteer" GLOAM_BENCH_SITE="$bench_site" \
  timeout 3600 node bench/web_first_frame.mjs
