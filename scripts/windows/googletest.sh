#!/usr/bin/env bash
# Cross-builds GoogleTest for MinGW-w64 from the sources Debian ships in /usr/src/googletest,
# once per version, into the cache beside SDL2 and libpng (see deps.sh). Prints the prefix.
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
log() { echo "windows googletest: $*" >&2; }

if ! dpkg-query -W -f='${Status}' googletest 2>/dev/null | grep -q 'install ok installed'; then
  bash "$repo/scripts/install-deps.sh" >&2  # libgtest-dev brings the sources
fi
version="$(dpkg-query -W -f='${Version}' googletest)"
version="${version#*:}"
version="${version%%-*}"
cache="${GLOAM_CACHE_DIR:-$HOME/.cache/gloamreach}"
prefix="$cache/mingw64-googletest-$version"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache"
work="$(mktemp -d "$cache/mingw64-work.XXXXXX")"
trap 'rm -rf "$work"' EXIT
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
log "building GoogleTest $version for MinGW into $prefix"
start=$SECONDS
rm -rf "$prefix"
cmake -S /usr/src/googletest -B "$work/build" \
  -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_GMOCK=ON -DBUILD_SHARED_LIBS=OFF \
  "${launcher[@]}" >"$work/build.log" 2>&1 &&
  nice -n 10 cmake --build "$work/build" -j2 >>"$work/build.log" 2>&1 &&
  cmake --install "$work/build" >>"$work/build.log" 2>&1 || {
  tail -n 40 "$work/build.log" >&2
  exit 1
}
log "GoogleTest built in $((SECONDS - start)) s"
echo "$version" >"$prefix/.complete"
echo "$prefix"
