#!/usr/bin/env bash
# Builds the floor program (floor.c) with emcc against the web build's own SDL2
# (scripts/web/deps.sh) and puts it beside its page, the plain page and the game's style sheet in
# build-web/bench/. Prints that folder.
set -euo pipefail
cd "$(dirname "$0")/../.."
prefix="$(bash scripts/web/deps.sh | tail -n 1)"
export NODE_PATH=/usr/share/nodejs
out=build-web/bench
mkdir -p "$out"
# The same WebGL 2 context as the game's (GL_TESTING keeps the drawing buffer, as the game's
# does), the smallest code, no file system.
emcc -Oz -flto bench/web/floor.c -o "$out/floor.js" -I"$prefix/include/SDL2" \
  "$prefix/lib/libSDL2.a" -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sGL_TESTING=1 \
  -sENVIRONMENT=web -sFILESYSTEM=0 >&2
cp bench/web/floor.html bench/web/plain.html web/page.css "$out/"
echo "$PWD/$out"
