#!/usr/bin/env bash
# Makes ready what the Windows build needs: Debian's MinGW-w64 cross compiler and zlib, Wine to
# run the result, and static MinGW builds of SDL2 and libpng. Debian ships no MinGW packages of
# those two, so their Debian source packages are fetched and cross-built once into a cache
# outside the clone, keyed by their versions; later runs find the cache and build nothing.
#
# Prints the install prefix of the cross-built libraries as its only line on standard output;
# everything else goes to standard error.
#   GLOAM_CACHE_DIR  the cache folder (default ~/.cache/gloamreach)
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
log() { echo "windows deps: $*" >&2; }

# The versions the mirror served when this was written. Another version is used (and named in
# the log) when the mirror no longer has these.
sdl_pin=2.26.5+dfsg-1
png_pin=1.6.39-2+deb12u5

packages=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
  libz-mingw-w64-dev
  wine wine64
  dpkg-dev  # apt-get source unpacks with dpkg-source
  cmake make xvfb xdotool
)

if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
export DEBIAN_FRONTEND=noninteractive
updated=0
apt_update() {
  if [ "$updated" -eq 0 ]; then
    $SUDO apt-get update -q >&2
    updated=1
  fi
}

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  log "installing ${missing[*]}"
  apt_update
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}" </dev/null >&2
fi

upstream() {  # 1:2.26.5+dfsg-1 -> 2.26.5
  local v="${1#*:}"
  echo "${v%%[-+~]*}"
}

cache="${GLOAM_CACHE_DIR:-$HOME/.cache/gloamreach}"
mkdir -p "$cache"
prefix_for() { echo "$cache/mingw64-sdl2-$1-png-$2"; }
pinned_prefix="$(prefix_for "$(upstream "$sdl_pin")" "$(upstream "$png_pin")")"
# Where the libraries went when the pinned sources were not to be had.
fallback_note="$cache/mingw64-pin-unavailable"

if [ -f "$pinned_prefix/.complete" ]; then
  echo "$pinned_prefix"
  exit 0
fi
if [ -f "$fallback_note" ] && [ -f "$(cat "$fallback_note")/.complete" ]; then
  log "using $(cat "$fallback_note") (the pinned versions were not on the mirror)"
  cat "$fallback_note"
  exit 0
fi

# --- Source packages -------------------------------------------------------------------------

# A deb-src entry for each Debian suite the machine installs from, security suites left out
# (the mirror does not serve their sources). Written to a file of our own, only when needed.
src_list=/etc/apt/sources.list.d/gloamreach-deb-src.sources
debian_src_entries() {
  {
    # One-line format: "deb [options] URI suite component..."
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -f "$f" ] || continue
      awk '$1 == "deb" {
             i = 2; if ($i ~ /^\[/) { while ($i !~ /\]$/) i++; i++ }
             uri = $i; suite = $(i + 1); comps = ""
             for (j = i + 2; j <= NF && $j !~ /^#/; j++) comps = comps " " $j
             print uri "|" suite "|" substr(comps, 2) "|"
           }' "$f"
    done
    # deb822 format: stanzas of "Field: value" lines.
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] && [ "$f" != "$src_list" ] || continue
      awk 'BEGIN { RS = ""; FS = "\n" }
           {
             types = uris = suites = comps = key = ""; enabled = "yes"
             for (i = 1; i <= NF; i++) {
               if ($i ~ /^#/) continue
               split($i, kv, ":"); k = kv[1]; v = substr($i, length(k) + 2); gsub(/^ +| +$/, "", v)
               if (k == "Types") types = v; else if (k == "URIs") uris = v
               else if (k == "Suites") suites = v; else if (k == "Components") comps = v
               else if (k == "Signed-By") key = v; else if (k == "Enabled") enabled = v
             }
             if (enabled == "no" || types !~ /(^| )deb($| )/) next
             n = split(uris, u, " "); m = split(suites, s, " ")
             for (a = 1; a <= n; a++) for (b = 1; b <= m; b++) print u[a] "|" s[b] "|" comps "|" key
           }' "$f"
    done
  } | awk -F'|' '$1 ~ /debian\/?$/ && $1 !~ /security/ && $2 !~ /security/' | sort -u
}

write_src_list() {
  local entries
  entries="$(debian_src_entries)"
  if [ -z "$entries" ]; then
    log "no Debian suites found in the apt sources; cannot fetch source packages"
    exit 1
  fi
  {
    echo "# Debian source packages for scripts/windows/deps.sh (SDL2 and libpng for MinGW)."
    echo "$entries" | while IFS='|' read -r uri suite comps key; do
      echo
      echo "Types: deb-src"
      echo "URIs: $uri"
      echo "Suites: $suite"
      echo "Components: $comps"
      [ -n "$key" ] && echo "Signed-By: $key"
    done
  } | $SUDO tee "$src_list.new" >/dev/null
  if ! cmp -s "$src_list.new" "$src_list" 2>/dev/null; then
    $SUDO mv "$src_list.new" "$src_list"
    log "wrote $src_list"
    updated=0
  else
    $SUDO rm -f "$src_list.new"
  fi
}

if ! apt-cache showsrc libsdl2 2>/dev/null | grep -q '^Package:'; then
  write_src_list
  apt_update
fi

work="$(mktemp -d "$cache/mingw64-work.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# Fetches source package $1 at version $2, or the mirror's version when that one is gone.
# Prints the version fetched.
fetch_source() {
  local name="$1" pin="$2"
  if (cd "$work" && apt-get source -q --only-source "$name=$pin" >&2 2>"$work/$name.err"); then
    echo "$pin"
    return
  fi
  apt_update
  if (cd "$work" && apt-get source -q --only-source "$name=$pin" >&2 2>"$work/$name.err"); then
    echo "$pin"
    return
  fi
  local served
  served="$(apt-cache showsrc "$name" | awk '/^Version:/ { print $2 }' | sort -V | tail -1)"
  log "$name $pin is not on the mirror; using $served instead"
  (cd "$work" && apt-get source -q --only-source "$name=$served" >&2)
  echo "$served"
}

sdl_version="$(fetch_source libsdl2 "$sdl_pin")"
png_version="$(fetch_source libpng1.6 "$png_pin")"
prefix="$(prefix_for "$(upstream "$sdl_version")" "$(upstream "$png_version")")"
if [ "$prefix" != "$pinned_prefix" ]; then
  echo "$prefix" >"$fallback_note"
fi

# --- Cross builds ----------------------------------------------------------------------------

toolchain="$repo/cmake/mingw-w64-x86_64.cmake"
zlib=/usr/x86_64-w64-mingw32/lib/libz.a  # the static one: nothing may need zlib1.dll
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
rm -rf "$prefix"

build() {  # name, source folder, extra CMake options...
  local name="$1" src="$2"
  shift 2
  log "building $name for MinGW into $prefix"
  local start=$SECONDS
  cmake -S "$src" -B "$work/build-$name" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DGLOAM_MINGW_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    "${launcher[@]}" "$@" >"$work/$name.log" 2>&1 || {
    tail -n 40 "$work/$name.log" >&2
    exit 1
  }
  # The machine is shared: two jobs, at low priority.
  nice -n 10 cmake --build "$work/build-$name" -j2 >>"$work/$name.log" 2>&1 &&
    cmake --install "$work/build-$name" >>"$work/$name.log" 2>&1 || {
    tail -n 40 "$work/$name.log" >&2
    exit 1
  }
  log "$name built in $((SECONDS - start)) s"
}

sdl_src="$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'libsdl2-*' | head -1)"
png_src="$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'libpng1.6-*' | head -1)"

build libpng "$png_src" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
  -DZLIB_LIBRARY="$zlib" -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include
build sdl2 "$sdl_src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_UNINSTALL=ON

{
  echo "libsdl2 $sdl_version"
  echo "libpng1.6 $png_version"
} >"$prefix/.complete"
echo "$prefix"
