#!/usr/bin/env bash
# Installs what the web build needs (Emscripten, Node with npm, Chromium, dpkg-dev) and builds
# SDL2, libpng and zlib for the web from Debian's own source packages, once: the result is kept
# outside the source tree in a folder named by their versions, so later runs only check it.
# Prints that folder (the prefix to build against) as its last line.
#
# Emscripten's own ports would download their sources, which this machine cannot do; Debian's
# sources are pinned to the versions the native build links against.
set -euo pipefail

sdl_version=2.26.5+dfsg-1
png_version=1.6.39-2+deb12u5
zlib_version=1:1.2.13.dfsg-1
cache="${GLOAM_CACHE_DIR:-$HOME/.cache/gloamreach}"
prefix="$cache/web-sdl2-2.26.5-png-1.6.39-zlib-1.2.13"

if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
export DEBIAN_FRONTEND=noninteractive

# -- Debian packages ---------------------------------------------------------------------------
packages=(emscripten chromium dpkg-dev ca-certificates)
command -v node >/dev/null || packages+=(nodejs)
command -v npm >/dev/null || packages+=(npm)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
updated=0
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}" >&2
  $SUDO apt-get update -q >&2
  updated=1
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null >&2
fi

# Debian's emscripten tools run under whichever node is installed and find their modules here.
export NODE_PATH=/usr/share/nodejs

if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

# -- Source packages -----------------------------------------------------------------------------
has_sources() {
  apt-cache showsrc libsdl2 2>/dev/null | grep -qx "Version: $sdl_version" &&
    apt-cache showsrc libpng1.6 2>/dev/null | grep -qx "Version: $png_version" &&
    apt-cache showsrc zlib 2>/dev/null | grep -qx "Version: $zlib_version"
}
if ! has_sources && [ "$updated" -eq 0 ]; then
  $SUDO apt-get update -q >&2
fi
if ! has_sources; then
  # The project's own deb-src file: a source entry for every Debian suite this machine installs
  # binary packages from.
  list=/etc/apt/sources.list.d/gloamreach-deb-src.sources
  {
    echo "# Debian source packages the project builds for other targets (the web, Windows)."
    for f in /etc/apt/sources.list.d/*.sources; do
      [ "$f" = "$list" ] && continue
      awk 'BEGIN { RS = ""; ORS = "\n\n" }
           /(^|\n)Types:[^\n]*deb/ && /(^|\n)URIs:[^\n]*debian/ {
             sub(/Types:[^\n]*/, "Types: deb-src"); gsub(/\n#[^\n]*/, ""); print }' "$f"
    done
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -f "$f" ] || continue
      awk '$1 == "deb" && $0 ~ /debian/ {
             $1 = ""; printf "Types: deb-src\nURIs: %s\nSuites: %s\nComponents:", $2, $3
             for (i = 4; i <= NF; i++) printf " %s", $i; printf "\n\n" }' "$f"
    done
  } | $SUDO tee "$list.new" >/dev/null
  $SUDO mv "$list.new" "$list"
  $SUDO apt-get update -q >&2
fi

work="$cache/web-build.$$"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix"
trap 'rm -rf "$work"' EXIT
cd "$work"
apt-get source -q "libsdl2=$sdl_version" "libpng1.6=$png_version" "zlib=$zlib_version" >&2

# zlib: its CMake build wants a file the Debian tarball drops, so its own configure script.
(
  cd zlib-1.2.13*/
  CFLAGS="-O2" emconfigure ./configure --static --prefix="$prefix" >&2
  emmake make -j2 libz.a >&2
  emmake make install >&2
)

# libpng: the library alone, plain C (no SIMD code for the web).
emcmake cmake -S libpng1.6-1.6.39 -B png-build -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
  -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DSKIP_INSTALL_PROGRAMS=ON -DSKIP_INSTALL_EXECUTABLES=ON \
  -DSKIP_INSTALL_FILES=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" \
  -DZLIB_INCLUDE_DIR="$prefix/include" >&2
cmake --build png-build -j2 --target png_static >&2
cmake --install png-build >&2

# SDL2: static, without its test programs. The longest step: run gently beside other work.
emcmake cmake -S libsdl2-2.26.5+dfsg -B sdl-build -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF >&2
nice -n 10 cmake --build sdl-build -j2 >&2
cmake --install sdl-build >&2

touch "$prefix/.complete"
echo "$prefix"
