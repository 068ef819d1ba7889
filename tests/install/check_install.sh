#!/usr/bin/env bash
# The engine and the game as others get them: installs the build into a temporary prefix and
# builds examples/hello against it, once with find_package and once with one pkg-config
# compile line; builds examples/hello again with the source tree added by add_subdirectory;
# makes the Debian packages and checks their contents and control fields.
# Leaves in BUILD/install-check/ the two hello programs and, in its packages/, the packages,
# which tests/install/installed_test.cpp then runs.
#
#   check_install.sh SOURCE_DIR BUILD_DIR
set -euo pipefail
src=$1
build=$2
work=$build/install-check
rm -rf "$work"
mkdir -p "$work"
prefix=$work/prefix

failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}
step() { echo "== $*"; }
# Compiler launcher for the builds below, when ccache is there.
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

step "cmake --install into $prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log"
for file in \
  bin/gloamreach bin/gloamreach-engine-demo bin/cellmap2png bin/gloamreach-paint \
  lib/libgloamreach_platform.a lib/libgloamreach_display.a lib/libgloamreach_grid.a \
  lib/libgloamreach_ui.a \
  include/gloamreach/engine.h include/gloamreach/engine/grid/tilemap.h \
  include/gloamreach/platform/input/KeyCodes.h include/gloamreach/engine/display/DisplayOptions.h \
  lib/cmake/Gloamreach/GloamreachConfig.cmake lib/cmake/Gloamreach/GloamreachConfigVersion.cmake \
  lib/cmake/Gloamreach/GloamreachTargets.cmake lib/pkgconfig/gloamreach-engine.pc \
  share/gloamreach/data/graphics.txt share/gloamreach/data/image/curses_fg.png \
  share/gloamreach/data/image/curses_bg.png share/gloamreach/data/image/pallet.png \
  share/applications/gloamreach.desktop share/applications/gloamreach-paint.desktop \
  share/icons/hicolor/48x48/apps/gloamreach.png \
  share/icons/hicolor/256x256/apps/gloamreach.png \
  share/doc/gloamreach/LICENSE share/doc/gloamreach/FONT-LICENSE.txt; do
  [ -f "$prefix/$file" ] || fail "not installed: $file"
done
if find "$prefix" -name 'save.dat*' | grep -q .; then fail "a progress file was installed"; fi
"$prefix/bin/cellmap2png" --help >"$work/help.txt" || fail "cellmap2png --help did not exit 0"
grep -q '^usage: cellmap2png' "$work/help.txt" || fail "cellmap2png --help prints no usage"

step "examples/hello with find_package(Gloamreach 0.4)"
if cmake -S "$src/examples/hello" -B "$work/hello-find" -DCMAKE_PREFIX_PATH="$prefix" \
  "${launcher[@]}" >"$work/hello-find.log" 2>&1 &&
  cmake --build "$work/hello-find" >>"$work/hello-find.log" 2>&1; then
  grep -qF "HELLO_DATA=\\\"$prefix/share/gloamreach/data\\\"" \
    "$work/hello-find/CMakeFiles/hello.dir/flags.make" ||
    fail "Gloamreach_DATA_DIR does not name the installed data folder"
else
  cat "$work/hello-find.log" >&2
  fail "hello does not build with find_package"
fi

step "examples/hello with one pkg-config line"
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
pkgdata=$(pkg-config --variable=datadir gloamreach-engine)
[ "$(realpath -m "$pkgdata")" = "$prefix/share/gloamreach/data" ] ||
  fail "pkg-config datadir is $pkgdata"
# shellcheck disable=SC2046  # the flags are meant to split
c++ -std=c++20 -DHELLO_DATA="\"$pkgdata\"" -o "$work/hello-pkgconfig" "$src/examples/hello/hello.cpp" \
  $(pkg-config --cflags --libs gloamreach-engine) >"$work/hello-pkgconfig.log" 2>&1 || {
  cat "$work/hello-pkgconfig.log" >&2
  fail "hello does not build with pkg-config --cflags --libs gloamreach-engine"
}
pkg-config --static --libs gloamreach-engine | grep -q -- '-lz' ||
  fail "pkg-config --static gives no zlib"

step "examples/hello with add_subdirectory of the source tree"
mkdir -p "$work/user"
cat >"$work/user/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.20)
project(user_program LANGUAGES C CXX)
add_subdirectory("$src" gloamreach)
add_subdirectory("$src/examples/hello" hello)
foreach(target gloamreach engine_demo cellmap2png test_support)
  if(TARGET \${target})
    message(FATAL_ERROR "\${target} is built for a project that only adds the engine")
  endif()
endforeach()
CMAKE
if cmake -S "$work/user" -B "$work/user/build" "${launcher[@]}" >"$work/user.log" 2>&1 &&
  cmake --build "$work/user/build" --target hello -j2 >>"$work/user.log" 2>&1; then
  [ -x "$work/user/build/hello/hello" ] || fail "add_subdirectory built no hello"
else
  tail -40 "$work/user.log" >&2
  fail "hello does not build with add_subdirectory"
fi

step "cpack -G DEB"
(cd "$build" && cpack -G DEB -B "$work/packages" >"$work/cpack.log" 2>&1) || {
  cat "$work/cpack.log" >&2
  fail "cpack failed"
}
game=$(ls "$work"/packages/gloamreach_*.deb 2>/dev/null | head -1 || true)
dev=$(ls "$work"/packages/gloamreach-engine-dev_*.deb 2>/dev/null | head -1 || true)
[ -n "$game" ] || fail "no game package"
[ -n "$dev" ] || fail "no development package"
if [ -n "$game" ]; then
  dpkg-deb -c "$game" | awk '{print $6}' >"$work/game-files.txt"
  for file in ./usr/bin/gloamreach ./usr/share/gloamreach/data/graphics.txt \
    ./usr/share/gloamreach/data/image/curses_fg.png ./usr/share/gloamreach/data/image/pallet.png \
    ./usr/share/applications/gloamreach.desktop \
    ./usr/share/icons/hicolor/16x16/apps/gloamreach.png \
    ./usr/share/icons/hicolor/128x128/apps/gloamreach.png \
    ./usr/share/doc/gloamreach/LICENSE ./usr/share/doc/gloamreach/FONT-LICENSE.txt; do
    grep -qx "$file" "$work/game-files.txt" || fail "game package lacks $file"
  done
  if grep -q '\.a$\|/include/' "$work/game-files.txt"; then fail "game package holds development files"; fi
  [ "$(dpkg-deb -f "$game" Package)" = gloamreach ] || fail "game package name"
  depends=$(dpkg-deb -f "$game" Depends)
  for package in libsdl2-2.0-0 libpng16-16 zlib1g libopengl0 libglx0; do
    grep -q "\b$package\b" <<<"$depends" || fail "game package does not depend on $package: $depends"
  done
fi
if [ -n "$dev" ]; then
  dpkg-deb -c "$dev" | awk '{print $6}' >"$work/dev-files.txt"
  for file in ./usr/lib/libgloamreach_platform.a ./usr/lib/libgloamreach_ui.a \
    ./usr/include/gloamreach/engine.h ./usr/include/gloamreach/engine/ui/gadget.h \
    ./usr/lib/cmake/Gloamreach/GloamreachConfig.cmake \
    ./usr/lib/pkgconfig/gloamreach-engine.pc ./usr/bin/cellmap2png; do
    grep -qx "$file" "$work/dev-files.txt" || fail "development package lacks $file"
  done
  if grep -q 'share/gloamreach/data' "$work/dev-files.txt"; then fail "both packages hold the data"; fi
  depends=$(dpkg-deb -f "$dev" Depends)
  for package in "gloamreach (= " libsdl2-dev libpng-dev; do
    grep -qF "$package" <<<"$depends" || fail "development package does not depend on $package: $depends"
  done
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "installed, built against and packaged"
