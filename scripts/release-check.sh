#!/usr/bin/env bash
# Checks a release folder as scripts/release.sh writes it (default dist/): every file there and
# nothing else, the checksums, both Debian packages installed with dpkg into a scratch root, the
# Windows zip and the web site holding the game, the source archive holding its commit.
# Prints the files with their sizes and, last, how many parts of the check passed and failed;
# ends with status 0 only when every check passed.
#   release-check.sh [DIST]
set -euo pipefail
dist="$(realpath "${1:-$(dirname "$0")/../dist}")"
cd "$(dirname "$0")/.."
version="$(bash scripts/version.sh)"
arch="$(dpkg --print-architecture)"
game_deb="gloamreach_${version}_$arch.deb"
dev_deb="gloamreach-engine-dev_${version}_$arch.deb"
zip="gloamreach-$version-win64.zip"
web="gloamreach-$version-web.tar.gz"
source="gloamreach-$version-source.tar.gz"
expected=("$game_deb" "$dev_deb" "$zip" "$web" "$source" SHA256SUMS)

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}
# Each step is a part of the check, failed when a check in it failed.
parts=0 parts_failed=0 failures_before=0
end_part() {
  if [ "$failures" -gt "$failures_before" ]; then parts_failed=$((parts_failed + 1)); fi
  failures_before=$failures
}
step() {
  end_part
  parts=$((parts + 1))
  echo "== release check: $*"
}
counts() {
  end_part
  echo "release check, its parts: $((parts - parts_failed)) passed, $parts_failed failed"
}
# Fails unless the listing $1 holds every further argument as a whole line.
holds() {
  local listing="$1" what="$2"
  shift 2
  for entry in "$@"; do
    grep -qxF -- "$entry" "$listing" || fail "$what lacks $entry"
  done
}

step "the files of $dist"
for file in "${expected[@]}"; do
  [ -s "$dist/$file" ] || fail "missing or empty: $file"
done
for path in "$dist"/* "$dist"/.[!.]*; do
  [ -e "$path" ] || continue
  name="$(basename "$path")"
  printf '%s\n' "${expected[@]}" | grep -qxF -- "$name" || fail "not a release file: $name"
done
if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  counts
  exit 1
fi

step "SHA256SUMS"
(cd "$dist" && sha256sum --strict -c SHA256SUMS) || fail "sha256sum -c SHA256SUMS"
awk '{ sub(/^\*/, "", $2); print $2 }' "$dist/SHA256SUMS" | sort >"$work/summed"
printf '%s\n' "${expected[@]}" | grep -vx SHA256SUMS | sort >"$work/released"
cmp -s "$work/summed" "$work/released" || fail "SHA256SUMS does not list each file once"

step "Debian packages, installed with dpkg into a scratch root"
for deb in "$game_deb" "$dev_deb"; do
  dpkg-deb --info "$dist/$deb" >/dev/null || fail "$deb is no Debian package"
  [ "$(dpkg-deb -f "$dist/$deb" Version)" = "$version" ] || fail "$deb: not version $version"
  [ "$(dpkg-deb -f "$dist/$deb" Architecture)" = "$arch" ] || fail "$deb: not for $arch"
done
[ "$(dpkg-deb -f "$dist/$game_deb" Package)" = gloamreach ] || fail "$game_deb: package name"
[ "$(dpkg-deb -f "$dist/$dev_deb" Package)" = gloamreach-engine-dev ] ||
  fail "$dev_deb: package name"
dpkg-deb -f "$dist/$dev_deb" Depends | grep -qF "gloamreach (= $version)" ||
  fail "$dev_deb does not depend on the game package of its own version"
# Nothing else is installed in the scratch root, so dependencies are not asked for; dpkg still
# refuses a package that overwrites another's files.
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
if dpkg --root="$root" --force-not-root --force-depends --log=/dev/null \
  -i "$dist/$game_deb" "$dist/$dev_deb" >"$work/dpkg.log" 2>&1; then
  dpkg --root="$root" -L gloamreach >"$work/game-files"
  dpkg --root="$root" -L gloamreach-engine-dev >"$work/dev-files"
  holds "$work/game-files" "$game_deb" /usr/bin/gloamreach /usr/share/gloamreach/data/graphics.txt \
    /usr/share/gloamreach/data/image/curses_fg.png /usr/share/gloamreach/data/image/curses_bg.png \
    /usr/share/gloamreach/data/image/pallet.png /usr/share/applications/gloamreach.desktop \
    /usr/share/icons/hicolor/256x256/apps/gloamreach.png /usr/share/doc/gloamreach/LICENSE \
    /usr/bin/gloamreach-paint /usr/share/applications/gloamreach-paint.desktop
  holds "$work/dev-files" "$dev_deb" /usr/include/gloamreach/engine.h \
    /usr/lib/libgloamreach_platform.a /usr/lib/libgloamreach_display.a \
    /usr/lib/libgloamreach_grid.a /usr/lib/libgloamreach_ui.a \
    /usr/lib/cmake/Gloamreach/GloamreachConfigVersion.cmake \
    /usr/lib/pkgconfig/gloamreach-engine.pc /usr/bin/cellmap2png /usr/bin/gloamreach-engine-demo
  for program in gloamreach gloamreach-engine-demo cellmap2png gloamreach-paint; do
    file -b "$root/usr/bin/$program" | grep -q 'ELF.*executable.*, stripped' ||
      fail "$program is no stripped program: $(file -b "$root/usr/bin/$program")"
  done
  grep -qF "set(PACKAGE_VERSION \"$version\")" \
    "$root/usr/lib/cmake/Gloamreach/GloamreachConfigVersion.cmake" ||
    fail "the CMake package in $dev_deb is not version $version"
  grep -qx "Version: $version" "$root/usr/lib/pkgconfig/gloamreach-engine.pc" ||
    fail "the pkg-config file in $dev_deb is not version $version"
else
  cat "$work/dpkg.log" >&2
  fail "dpkg -i $game_deb $dev_deb into a scratch root"
fi

step "Windows zip"
top="gloamreach-$version-win64"
mkdir "$work/zip"
if (cd "$work/zip" && cmake -E tar xf "$dist/$zip"); then
  (cd "$work/zip" && find . -type f | sed 's,^\./,,') >"$work/zip-files"
  holds "$work/zip-files" "$zip" "$top/gloamreach.exe" "$top/engine_demo.exe" \
    "$top/cellmap2png.exe" "$top/gloamreach-paint.exe" "$top/data/graphics.txt" \
    "$top/data/image/curses_fg.png" \
    "$top/data/image/curses_bg.png" "$top/data/image/pallet.png" "$top/README.txt" \
    "$top/LICENSE.txt" "$top/licenses/SDL2.txt"
  if grep -q 'save\.dat' "$work/zip-files"; then fail "$zip holds a progress file"; fi
  if [ -f "$work/zip/$top/gloamreach.exe" ]; then
    file -b "$work/zip/$top/gloamreach.exe" | grep -q 'PE32+ executable (GUI) x86-64' ||
      fail "gloamreach.exe is no 64-bit Windows program: $(file -b "$work/zip/$top/gloamreach.exe")"
  fi
else
  fail "$zip does not unpack"
fi

step "web site"
top="gloamreach-$version-web"
mkdir "$work/web"
if tar -C "$work/web" -xzf "$dist/$web"; then
  (cd "$work/web" && find . -type f | sed 's,^\./,,') >"$work/web-files"
  holds "$work/web-files" "$web" "$top/index.html" "$top/gloamreach.js" "$top/gloamreach.wasm" \
    "$top/gloamreach.data" "$top/demo.html" "$top/engine_demo.js" "$top/engine_demo.wasm" \
    "$top/paint.html" "$top/gloamreach-paint.js" "$top/gloamreach-paint.wasm" \
    "$top/engine_demo.data" "$top/page.js" "$top/mirror.js" "$top/page.css" "$top/manifest.webmanifest" \
    "$top/sw.js" "$top/icon-192.png" "$top/icon-512.png"
  page="$work/web/$top/index.html"
  if [ -f "$page" ]; then
    grep -qE 'data-program="gloamreach"|gloamreach\.js' "$page" ||
      fail "index.html does not start the game"
    if grep -q '@TITLE@' "$page"; then fail "index.html has no title"; fi
  fi
  if [ -f "$work/web/$top/gloamreach.wasm" ]; then
    [ "$(head -c 4 "$work/web/$top/gloamreach.wasm" | od -An -tx1 | tr -d ' \n')" = 0061736d ] ||
      fail "gloamreach.wasm is no WebAssembly module"
  fi
else
  fail "$web does not unpack"
fi

step "source archive"
top="gloamreach-$version"
commit="$(gzip -dc "$dist/$source" | git get-tar-commit-id || true)"
if [ -z "$commit" ] || ! git cat-file -e "$commit^{commit}" 2>/dev/null; then
  fail "$source names no commit of this repository"
else
  git ls-tree -r --name-only "$commit" | sed "s,^,$top/," | sort >"$work/committed"
  tar -tzf "$dist/$source" | grep -v '/$' | sort >"$work/archived"
  cmp -s "$work/committed" "$work/archived" || fail "$source does not hold the files of $commit"
  git show "$commit:CMakeLists.txt" | grep -q "^project(Gloamreach VERSION $version " ||
    fail "$source is not of version $version"
  echo "$source: commit $commit"
fi

step "sizes"
for file in "${expected[@]}"; do
  size="$(stat -c %s "$dist/$file")"
  printf '  %-40s %10s bytes  %6s\n' "$file" "$size" "$(numfmt --to=iec "$size")"
done
if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  counts
  exit 1
fi
counts
echo "release $version: ${#expected[@]} files in $dist, checked"
