#!/usr/bin/env bash
# Builds the game and the engine demo for web browsers and writes a static site to
# build-web/site/: index.html (the game), demo.html (the engine demo), their .js, .wasm and .data
# (the packaged data folder), and the pages' own script and style. Installs what is missing and
# builds SDL2, libpng and zlib for the web the first time (scripts/web/deps.sh; kept outside the
# source tree). Any further arguments go to CMake.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
prefix="$(bash scripts/web/deps.sh | tail -n 1)"
export NODE_PATH=/usr/share/nodejs
export CCACHE_DIR="${CCACHE_DIR:-/work/.ccache}" CCACHE_BASEDIR="${CCACHE_BASEDIR:-$root}"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

# The web libraries by path: the toolchain looks in Emscripten's own folders only, where its
# SDL2 configuration would turn into its downloading port.
emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release \
  -DGLOAM_BUILD_TESTS=OFF -DGLOAM_BUILD_BENCH=OFF \
  -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
  -DPNG_LIBRARY="$prefix/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$prefix/include" \
  -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include" \
  "${launcher[@]}" "$@" >/dev/null
cmake --build build-web -j2 --target gloamreach engine_demo

site=build-web/site
rm -rf "$site"
mkdir -p "$site"
for program in gloamreach engine_demo; do
  cp build-web/bin/$program.js build-web/bin/$program.wasm build-web/bin/$program.data "$site/"
done
# The pages carry the title the display configuration names.
title="$(sed -n 's/^title[[:space:]]\{1,\}//p' data/graphics.txt | head -n 1 | tr -d '\r')"
title="${title:-Gloamreach}"
escaped="$(printf '%s' "$title" | sed 's/&/\&amp;/g; s/</\&lt;/g; s/>/\&gt;/g; s/"/\&quot;/g; s/[\/|]/\\&/g')"
for page in index.html demo.html; do
  sed "s|@TITLE@|$escaped|g" "web/$page" > "$site/$page"
done
cp web/page.js web/page.css "$site/"
echo "Site: $root/$site"
