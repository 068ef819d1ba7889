#!/usr/bin/env bash
# Builds the game and the engine demo for web browsers and writes a static site to
# build-web/site/: index.html (the game), demo.html (the engine demo), their .js, .wasm and .data
# (the packaged data folder), the pages' own script and style, the web app manifest with its
# icons and the service worker that keeps the site for offline play (cmake/WebSite.cmake). Installs what is missing and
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
cmake --build build-web -j2 --target web_site
echo "Site: $root/build-web/site"
