#!/usr/bin/env bash
# The Windows part of the test command: cross-builds the test suites that run on Windows and
# the packaged game, then runs them under Wine on an Xvfb of its own: first the suites, then the
# packaged gloamreach.exe and gloamreach-paint.exe driven with real X input
# (tests/windows/wine_game_test.cpp, wine_paint_test.cpp: native tests that read the Wine window
# back as cells), and the game read by a UI Automation client in another process
# (wine_uia_test.cpp with uia_client.exe). Wine gets a fresh prefix in a temporary folder and
# may not download its Mono and Gecko add-ons. Every step has a time limit.
# Prints the time of each step and, last, the tests passed and failed (a CTest suite, a test of
# the packaged game or painter, the cellmap2png check); ends with status 0 only when everything
# passed.
set -euo pipefail
cd "$(dirname "$0")/../.."
repo="$(pwd)"

work="$(mktemp -d)"
xvfb_pid=""
cleanup() {
  if [ -n "${WINEPREFIX:-}" ] && [ -d "$WINEPREFIX" ]; then
    timeout 30 wineserver -k 2>/dev/null || true
  fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

timings=()
step() {  # name, command...: runs the command and notes how long it took
  local name="$1" start=$SECONDS
  shift
  echo "== windows: $name"
  "$@"
  timings+=("$name: $((SECONDS - start)) s")
}

prefix="" gtest=""
libraries() {
  prefix="$(timeout 3600 bash scripts/windows/deps.sh)"
  gtest="$(timeout 1200 bash scripts/windows/googletest.sh)"
}
step "cross-built libraries (SDL2, libpng, GoogleTest)" libraries

package=""
build_package() {
  local zip
  # The build's output is shown as it comes and kept; its last line names the zip. (Not tee to
  # /dev/stderr: reopening that truncates a log file the whole run is written to.)
  timeout 1800 bash scripts/build-windows.sh | tee "$work/build-windows.log"
  zip="$(tail -n 1 "$work/build-windows.log")"
  mkdir "$work/package"
  (cd "$work/package" && cmake -E tar xf "$repo/$zip")
  package="$(find "$work/package" -mindepth 1 -maxdepth 1 -type d | head -1)"
  echo "packed $zip ($(stat -c %s "$zip") bytes)"
}
step "game package" build_package

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
mingw=/usr/x86_64-w64-mingw32
build_suites() {
  cmake -S . -B build-windows-tests -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/mingw-w64-x86_64.cmake" \
    -DGLOAM_MINGW_PREFIX="$prefix;$gtest" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DGLOAM_BUILD_TESTS=ON -DGLOAM_BUILD_BENCH=OFF -DCMAKE_CROSSCOMPILING_EMULATOR=wine \
    -DZLIB_LIBRARY="$mingw/lib/libz.a" -DZLIB_INCLUDE_DIR="$mingw/include" \
    "${launcher[@]}" >/dev/null
  timeout 3600 cmake --build build-windows-tests -j2
}
step "cross-built test suites" build_suites

build_checker() {
  if [ ! -f build/CMakeCache.txt ]; then
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
  fi
  timeout 1800 cmake --build build -j2 --target test_windows_wine_game test_windows_wine_paint \
    test_windows_wine_uia
}
step "native checkers of the Wine game and painter" build_checker

# --- Wine on an X server of our own ------------------------------------------------------------
start_wine() {
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || { cat "$work/xvfb.log"; return 1; }
  export DISPLAY=":$(cat "$work/display")"
  export WINEPREFIX="$work/wineprefix" WINEARCH=win64 WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko: there is nothing to download
  export LC_ALL=C.UTF-8                       # file names pass between Wine and Linux as UTF-8
  timeout 300 wineboot -i >"$work/wineboot.log" 2>&1 || { cat "$work/wineboot.log"; return 1; }
  echo "Wine $(wine --version) on display $DISPLAY"
}
step "Wine prefix" start_wine

status=0
passed=0 failed=0
# Adds a run's counts from its log: CTest's summary, or GoogleTest's; a run that ended without
# its summary (killed by its time limit, crashed) counts as one test failed.
tally() {  # log
  local counts
  counts="$(sed -nE 's/^[0-9]+% tests passed, ([0-9]+) tests failed out of ([0-9]+)$/\2 \1/p' "$1" |
    awk '{ print $1 - $2, $2 }')"
  if [ -z "$counts" ]; then
    counts="$(awk '/^\[  PASSED  \] [0-9]+ tests?\.$/ { p = $4 }
                   /^\[  FAILED  \] [0-9]+ tests?, listed below:$/ { f = $4 }
                   END { if (p != "" || f != "") print p + 0, f + 0 }' "$1")"
  fi
  [ -n "$counts" ] || counts="0 1"
  local p f
  read -r p f <<<"$counts"
  passed=$((passed + p)) failed=$((failed + f))
}
run_suites() {
  # One at a time: under Wine every window shares this one X server, and a window that takes the
  # keyboard focus from another test's window would empty that one's key and character queue.
  # A suite that fails once fails the stage: a second run would hide the fault.
  (cd build-windows-tests && timeout 1800 ctest --output-on-failure --timeout 300) |
    tee "$work/suites.log" || status=1
  tally "$work/suites.log"
}
step "test suites under Wine" run_suites

run_game() {
  # The checker runs the game on an X server of its own, of another size. Wine's desktop process
  # takes the screen's size from the X server it started on and keeps it while Wine runs: once
  # the suites' Wine has ended, the game's first start brings a desktop on the checker's server.
  timeout 60 wineserver -w || true
  GLOAM_WINE_GAME="$package" timeout 600 build/bin/test_windows_wine_game |
    tee "$work/game.log" || status=1
  tally "$work/game.log"
}
step "the packaged game under Wine" run_game

run_paint() {
  timeout 60 wineserver -w || true  # its own X server, as for the game
  GLOAM_WINE_GAME="$package" timeout 600 build/bin/test_windows_wine_paint |
    tee "$work/paint.log" || status=1
  tally "$work/paint.log"
}
step "the packaged painter under Wine" run_paint

run_uia() {
  timeout 60 wineserver -w || true  # its own X server, as for the game
  GLOAM_WINE_GAME="$package" GLOAM_WINE_UIA_CLIENT="$repo/build-windows-tests/bin/uia_client.exe" \
    timeout 900 build/bin/test_windows_wine_uia | tee "$work/uia.log" || status=1
  tally "$work/uia.log"
}
step "the packaged game read through UI Automation under Wine" run_uia

# The packaged cellmap2png on files whose folder and names hold characters no ANSI code page has
# together: the arguments must arrive whole.
run_cellmap2png() {
  local dir="$work/Karten äöü 日本" picture
  mkdir "$dir"
  cp -r "$package/data" "$dir/"
  cp tests/fuzz/corpus/tilemap_read/runlength-12x5.map "$dir/Straße 地図.map"
  (cd "$dir" && timeout 120 wine "$package/cellmap2png.exe" "Straße 地図.map" "Bild ü 画.png") ||
    { echo "cellmap2png.exe failed"; status=1; failed=$((failed + 1)); return; }
  # A PNG of 12 x 5 cells of 6 x 12 pixels: the signature, then IHDR's width and height.
  picture=$(od -An -tx1 -N24 "$dir/Bild ü 画.png" | tr -d ' \n')
  if [ "$picture" = "89504e470d0a1a0a0000000d49484452000000480000003c" ]; then
    echo "cellmap2png.exe wrote a 72 x 60 picture from and to names in several scripts"
    passed=$((passed + 1))
  else
    echo "cellmap2png.exe wrote no 72 x 60 PNG: $picture"
    status=1 failed=$((failed + 1))
  fi
}
step "cellmap2png under Wine, file names in several scripts" run_cellmap2png

echo "== windows: times"
printf '  %s\n' "${timings[@]}"
echo "windows: $passed passed, $failed failed"
exit $status
