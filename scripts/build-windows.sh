#!/usr/bin/env bash
# Cross-builds the game, the engine demo and cellmap2png for 64-bit Windows with MinGW-w64 and
# packs build-windows/gloamreach-<version>-win64.zip. Installs what is missing first; SDL2 and
# libpng are cross-built once into a cache outside the clone (scripts/windows/deps.sh).
# Extra arguments go to CMake's configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
repo="$(pwd)"

prefix="$(bash scripts/windows/deps.sh)"
out=build-windows
mingw=/usr/x86_64-w64-mingw32
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

# The Linux build's optimisation (-O2); GCC 12's -O3 also warns falsely in std::string copies.
cmake -S . -B "$out" -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" \
  -DGLOAM_MINGW_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGLOAM_BUILD_TESTS=OFF -DGLOAM_BUILD_BENCH=OFF \
  -DZLIB_LIBRARY="$mingw/lib/libz.a" -DZLIB_INCLUDE_DIR="$mingw/include" \
  "${launcher[@]}" "$@" >/dev/null
cmake --build "$out" -j2 --target gloamreach engine_demo cellmap2png gloamreach-paint

version="$(bash scripts/version.sh)"
name="gloamreach-$version-win64"
stage="$out/$name"
rm -rf "$out"/gloamreach-*-win64 "$out"/gloamreach-*-win64.zip  # one package at a time
mkdir -p "$stage/licenses"
for program in gloamreach engine_demo cellmap2png gloamreach-paint; do
  cp "$out/bin/$program.exe" "$stage/"
done
# Symbols stay in the build folder; the package carries the stripped programs.
x86_64-w64-mingw32-strip "$stage"/*.exe
cp -r data "$stage/data"
rm -f "$stage/data/save.dat"
if [ -f LICENSE ]; then cp LICENSE "$stage/LICENSE.txt"; fi
# What is linked into the programs, each under its own licence.
cp "$prefix/share/licenses/SDL2/LICENSE.txt" "$stage/licenses/SDL2.txt"
cp /usr/share/doc/libpng16-16/copyright "$stage/licenses/libpng.txt"
cp /usr/share/doc/libz-mingw-w64-dev/copyright "$stage/licenses/zlib.txt"
cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$stage/licenses/mingw-w64-runtime.txt"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$stage/licenses/gcc-runtime.txt"
sed 's/$/\r/' >"$stage/README.txt" <<EOF
Gloamreach $version for 64-bit Windows

A puzzle game: discover elements by combining two known ones.

Start gloamreach.exe. It reads data\ beside it and keeps your progress in data\save.dat,
so unpack the whole folder somewhere you may write to.

Mouse: click a category to open it, click two elements to select them. Enter or "Combine"
combines them; Space or "Return" goes back; O opens the overview of everything found.
Hold Escape or close the window to quit.

gloamreach-paint.exe draws screens and maps in the engine's cell-map files (F1 lists its
keys); a drawing may also be dropped on it to open it.

engine_demo.exe shows what the display engine can do. cellmap2png.exe turns a cell-map file
into a PNG picture; start it without arguments in a console to see how.

The glyphs are Terminus Font (SIL Open Font License, data\image\FONT-LICENSE.txt). The
programs contain SDL2, libpng, zlib and the MinGW-w64 and GCC runtimes; their licences are in
licenses\.
EOF
(cd "$out" && cmake -E tar cf "$name.zip" --format=zip "$name")
echo "$out/$name.zip"
