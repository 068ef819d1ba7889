#!/bin/sh
# Remakes the README's pictures (docs/*.png) from the running game: builds the game and the
# screenshot test, which starts the game under a private Xvfb on a fresh copy of its
# directory, drives it with xdotool and keeps a capture of each screen; and the keyboard test,
# which keeps the keyboard focus on an element and on "Combine"; and the game's first screen in
# xterm (docs/terminal-first-screen.png).
# Usage: tools/screenshots.sh [build directory, default build]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
cmake -S "$root" -B "$build" >/dev/null
cmake --build "$build" -j2 --target gloamreach test_game_screenshots test_game_SmallWindows \
  test_game_keyboard_e2e test_game_xterm_e2e
GLOAM_SCREENSHOT_DIR="$root/docs" timeout 300 "$build/bin/test_game_screenshots"
GLOAM_SCREENSHOT_DIR="$root/docs" timeout 300 "$build/bin/test_game_SmallWindows" \
  --gtest_filter='*Smallest*'
GLOAM_SCREENSHOT_DIR="$root/docs" timeout 300 "$build/bin/test_game_keyboard_e2e"
GLOAM_SCREENSHOT_DIR="$root/docs" timeout 300 "$build/bin/test_game_xterm_e2e"
ls -l "$root"/docs/*.png
