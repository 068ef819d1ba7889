#!/usr/bin/env bash
# Measures the engine against libtcod side by side and prints one table (see bench/README.md).
#   bash bench/run.sh            # everything, about ten minutes
# Installs what is missing (the project's packages and Debian's libtcod-dev, used only by the
# comparison program), builds into build-bench/, and runs everything under one X server: the
# real display when DISPLAY is set, else an Xvfb of SCREEN (2560x1600) started here and stopped
# by its PID. BEFORE=<commit> also measures the engine of that commit at the game's grid, alternately
# with today's (built the same way from `git archive` into build-bench/before).
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${BENCH_BUILD:-$ROOT/build-bench}
OUT=$BUILD/bench-tools
IDLE_SECONDS=${IDLE_SECONDS:-30}
FRAMES=${FRAMES:-150}
BEFORE=${BEFORE:-}
SCREEN=${SCREEN:-2560x1600}

bash "$ROOT/scripts/install-deps.sh"
if ! dpkg-query -W -f='${Status}' libtcod-dev 2>/dev/null | grep -q 'install ok installed'; then
  SUDO=$([ "$(id -u)" -eq 0 ] || echo sudo)
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends libtcod-dev </dev/null
fi

# Build: the game and its libraries, then the bench programs against them.
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLOAM_BUILD_TESTS=OFF \
  -DGLOAM_BUILD_BENCH=ON >/dev/null
cmake --build "$BUILD" -j2 --target gloamreach engine_frames toolkit_ops terminal_bench >/dev/null
mkdir -p "$OUT"
cp "$BUILD/bin/engine_frames" "$BUILD/bin/toolkit_ops" "$OUT/"
CXX=(g++ -std=c++20 -O2 -g -DNDEBUG -Wall -Wextra -I"$ROOT")
"${CXX[@]}" "$ROOT/bench/tools/tcod_frames.cpp" $(pkg-config --cflags --libs libtcod sdl2) \
  -o "$OUT/tcod_frames"
gcc -O2 -shared -fPIC "$ROOT/bench/tools/first_frame_stamp.c" -ldl -o "$OUT/first_frame_stamp.so"
if [ -n "$BEFORE" ]; then
  # The earlier engine and its own engine_frames, built with the same flags.
  rm -rf "$BUILD/before"
  mkdir -p "$BUILD/before/src"
  git -C "$ROOT" archive "$BEFORE" | tar -x -C "$BUILD/before/src"
  cmake -S "$BUILD/before/src" -B "$BUILD/before/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DGLOAM_BUILD_TESTS=OFF -DGLOAM_BUILD_BENCH=OFF >/dev/null
  cmake --build "$BUILD/before/build" -j2 --target gloamreach >/dev/null
  B=$BUILD/before/build
  g++ -std=c++20 -O2 -g -DNDEBUG -Wall -Wextra -I"$BUILD/before/src" \
    "$BUILD/before/src/bench/tools/engine_frames.cpp" "$B/game/libgloamreach_game.a" \
    "$B/engine/ui/libgloamreach_ui.a" "$B/engine/grid/libgloamreach_grid.a" \
    "$B/engine/display/libgloamreach_display.a" "$B/platform/libgloamreach_platform.a" \
    $(pkg-config --libs sdl2 libpng x11) -lGL -o "$OUT/engine_frames_before"
fi

# One X server for every measurement.
XVFB_PID=
GAME_PID=
cleanup() {
  [ -n "$GAME_PID" ] && kill "$GAME_PID" 2>/dev/null || true
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
}
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  FIFO=$(mktemp -u)
  mkfifo "$FIFO"
  # -noreset: a program that opens and closes a connection before its window (the desktop's
  # measure) would otherwise meet a server that is resetting.
  Xvfb -displayfd 3 -screen 0 "${SCREEN}x24" -nolisten tcp -noreset 3>"$FIFO" 2>/dev/null &
  XVFB_PID=$!
  read -r -t 20 NUMBER <"$FIFO"
  rm -f "$FIFO"
  export DISPLAY=":$NUMBER"
fi

LOAD_START=$(cut -d' ' -f1-3 /proc/loadavg)
DATA=$ROOT/data
TILESET=$DATA/image/curses_fg.png
# The game's grid and scale: the default size.
read -r GCOLS GROWS GSCALE < <(awk '$1=="width"{w=$2} $1=="height"{h=$2} $1=="scale"{s=$2} END{print w, h, s}' "$DATA/graphics.txt")
median() { sort -g | awk '{v[NR]=$1} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }
declare -A WALL CPU
record() {  # key wall cpu
  WALL[$1]+="$2 "
  CPU[$1]+="$3 "
}
med() { tr ' ' '\n' <<<"$1" | grep . | median; }

# 1. Frames: three interleaved runs of every configuration, with a tenth of the cells changing
# ("some") and with every cell's glyph and colours changing ("full"). The slowest programs
# (cell by cell, libtcod's SDL2 renderer) run fewer frames.
SIZES=("96 32 2" "200 80 1" "320 90 1")
RENDERERS=(sdl sdl2 opengl2 opengl)
FULL_FRAMES=${FULL_FRAMES:-$((FRAMES * 2 / 5))}
SLOW_FRAMES=${SLOW_FRAMES:-$((FRAMES / 5))}
for run in 1 2 3; do
  for size in "${SIZES[@]}"; do
    read -r cols rows scale <<<"$size"
    key="$cols x $rows s$scale"
    record "memcpy|$key" $("$OUT/engine_frames" "$DATA" $cols $rows $scale 400 0 memcpy 2>/dev/null)
    record "engine|$key" $("$OUT/engine_frames" "$DATA" $cols $rows $scale $FRAMES 0.1 canvas 2>/dev/null)
    record "full|$key" $("$OUT/engine_frames" "$DATA" $cols $rows $scale $FULL_FRAMES full canvas 2>/dev/null)
    record "still|$key" $("$OUT/engine_frames" "$DATA" $cols $rows $scale $FRAMES 0 canvas 2>/dev/null)
    record "whole|$key" $("$OUT/engine_frames" "$DATA" $cols $rows $scale $FRAMES 0.1 whole 2>/dev/null)
    record "cells|$key" $("$OUT/engine_frames" "$DATA" $cols $rows $scale $SLOW_FRAMES 0.1 cells 2>/dev/null)
    for renderer in "${RENDERERS[@]}"; do
      some=$FRAMES full=$FULL_FRAMES
      [ "$renderer" = sdl2 ] && some=$SLOW_FRAMES full=$((SLOW_FRAMES / 2))
      read -r w c _ _ < <("$OUT/tcod_frames" "$TILESET" $cols $rows $scale $some 0.1 $renderer 2>/dev/null)
      record "tcod-$renderer|$key" "$w" "$c"
      read -r w c _ _ < <("$OUT/tcod_frames" "$TILESET" $cols $rows $scale $full full $renderer 2>/dev/null)
      record "tcodfull-$renderer|$key" "$w" "$c"
    done
  done
done

echo
echo "## Frame: median ms per frame (wall / cpu), three interleaved runs"
header="| $(printf '%-38s' "") |"
rule="|$(printf -- '-%.0s' $(seq 40))|"
for size in "${SIZES[@]}"; do
  read -r cols rows scale <<<"$size"
  header+=" $(printf '%-18s' "$cols x $rows, scale $scale") |"
  rule+="--------------------|"
done
echo "$header"
echo "$rule"
row() {  # label key-prefix
  local line="| $(printf '%-38s' "$1") |"
  for size in "${SIZES[@]}"; do
    read -r cols rows scale <<<"$size"
    local key="$2|$cols x $rows s$scale"
    line+=" $(printf '%-18s' "$(med "${WALL[$key]}") / $(med "${CPU[$key]}")") |"
  done
  echo "$line"
}
ratio_row() {  # label numerator-prefix denominator: a prefix, or "tcod" / "tcodfull" for the fastest
  local line="| $(printf '%-38s' "$1") |"
  for size in "${SIZES[@]}"; do
    read -r cols rows scale <<<"$size"
    local k="$cols x $rows s$scale" below
    if [ "$3" = tcod ] || [ "$3" = tcodfull ]; then
      below=$(for r in "${RENDERERS[@]}"; do med "${WALL[$3-$r|$k]}"; done | sort -g | head -1)
    else
      below=$(med "${WALL[$3|$k]}")
    fi
    line+=" $(printf '%-18s' "$(awk -v a="$(med "${WALL[$2|$k]}")" -v b="$below" 'BEGIN{printf "%.2f", a/b}')") |"
  done
  echo "$line"
}
row "memcpy of one frame's pixels" memcpy
row "engine, 10 % changing" engine
row "engine, every cell changing" full
row "engine, nothing changed" still
row "engine 10 %, frames drawn whole" whole
row "engine 10 %, cell by cell" cells
for renderer in "${RENDERERS[@]}"; do row "libtcod $renderer, 10 %" "tcod-$renderer"; done
for renderer in "${RENDERERS[@]}"; do row "libtcod $renderer, every cell" "tcodfull-$renderer"; done
ratio_row "10 %: engine / libtcod fastest (wall)" engine tcod
ratio_row "full: engine / libtcod fastest (wall)" full tcodfull
ratio_row "full: engine / memcpy (wall)" full memcpy
ratio_row "nothing changed / 10 % changing" still engine

pct() { awk -v a="$1" -v b="$2" 'BEGIN{printf "%.2f", a/b}'; }

# 1b. The default size, today's engine beside the one of BEFORE: five alternate runs each.
if [ -n "$BEFORE" ]; then
  declare -A BW BC
  for run in 1 2 3 4 5; do
    for change in 0.1 full 0; do
      n=$FRAMES
      [ "$change" = full ] && n=$FULL_FRAMES
      for which in before now; do
        program=$OUT/engine_frames
        [ "$which" = before ] && program=$OUT/engine_frames_before
        read -r w c < <("$program" "$DATA" $GCOLS $GROWS $GSCALE $n $change canvas 2>/dev/null)
        BW[$which|$change]+="$w " BC[$which|$change]+="$c "
      done
    done
  done
  echo
  echo "## The default size ($GCOLS x $GROWS cells, scale $GSCALE): median ms per frame (wall / cpu) of five alternate runs"
  echo "| | $BEFORE | now | now / $BEFORE (wall) |"
  echo "|-|---------|-----|----------------------|"
  for change in 0.1 full 0; do
    label="10 % changing"
    [ "$change" = full ] && label="every cell changing"
    [ "$change" = 0 ] && label="nothing changed"
    before="$(med "${BW[before|$change]}") / $(med "${BC[before|$change]}")"
    now="$(med "${BW[now|$change]}") / $(med "${BC[now|$change]}")"
    echo "| $label | $before | $now | $(pct "$(med "${BW[now|$change]}")" "$(med "${BW[before|$change]}")") |"
  done
fi

# 1c. The screen's size: the game's grid in a window as large as the screen (the drawable full
# screen gives it, without needing a window manager), drawn at the largest whole scale that
# fits, centred; libtcod's renderers in a window of the same size with their whole-number
# scaling (keep_aspect, integer_scaling, centred). Three interleaved runs.
declare -A FW FC
for run in 1 2 3; do
  read -r w c < <("$OUT/engine_frames" "$DATA" $GCOLS $GROWS $GSCALE 400 0 memcpy "$SCREEN" 2>/dev/null)
  FW[memcpy]+="$w " FC[memcpy]+="$c "
  for change in 0.1 full 0; do
    n=$FRAMES
    [ "$change" = full ] && n=$FULL_FRAMES
    read -r w c < <("$OUT/engine_frames" "$DATA" $GCOLS $GROWS $GSCALE $n $change canvas "$SCREEN" 2>"$OUT/engine_fullscreen.txt")
    FW[engine|$change]+="$w " FC[engine|$change]+="$c "
  done
  for renderer in "${RENDERERS[@]}"; do
    for change in 0.1 full; do
      n=$FRAMES
      [ "$change" = full ] && n=$FULL_FRAMES
      [ "$renderer" = sdl2 ] && n=$((n / 5 + 1))
      read -r w c _ _ < <("$OUT/tcod_frames" "$TILESET" $GCOLS $GROWS $GSCALE $n $change $renderer 0 "$SCREEN" 2>"$OUT/tcod_fullscreen.txt")
      FW[tcod-$renderer|$change]+="$w " FC[tcod-$renderer|$change]+="$c "
    done
  done
done
echo
echo "## A window of $SCREEN, $(grep -m1 'pixels, the grid' "$OUT/engine_fullscreen.txt"); libtcod's $(grep -m1 '^window' "$OUT/tcod_fullscreen.txt"): median ms per frame (wall / cpu), three interleaved runs"
echo "| | 10 % changing | every cell changing |"
echo "|-|---------------|---------------------|"
echo "| memcpy of one frame's pixels | $(med "${FW[memcpy]}") | |"
fullrow() {  # label key-prefix
  local line="| $1 |"
  for change in 0.1 full; do
    line+=" $(med "${FW[$2|$change]}") / $(med "${FC[$2|$change]}") |"
  done
  echo "$line"
}
fullrow "engine" engine
echo "| engine, nothing changed | $(med "${FW[engine|0]}") / $(med "${FC[engine|0]}") | |"
for renderer in "${RENDERERS[@]}"; do fullrow "libtcod $renderer" "tcod-$renderer"; done
line="| engine / libtcod fastest (wall) |"
for change in 0.1 full; do
  fastest=$(for r in "${RENDERERS[@]}"; do med "${FW[tcod-$r|$change]}"; done | sort -g | head -1)
  line+=" $(pct "$(med "${FW[engine|$change]}")" "$fastest") |"
done
echo "$line"
echo "| engine / memcpy (wall) | $(pct "$(med "${FW[engine|0.1]}")" "$(med "${FW[memcpy]}")") | $(pct "$(med "${FW[engine|full]}")" "$(med "${FW[memcpy]}")") |"

# 2. Start-up: process start to the first presented frame, median of three.
GAME=$BUILD/bin/gloamreach
stamp_file=$(mktemp)
wait_stamp() {  # pid: waits up to 20 s for the stamp
  for _ in $(seq 200); do
    [ -s "$stamp_file" ] && return 0
    kill -0 "$1" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
game_start=()
tcod_start=()
for run in 1 2 3; do
  : >"$stamp_file"
  start=${EPOCHREALTIME/./}
  BENCH_STAMP=$stamp_file BENCH_SWAP_N=3 LD_PRELOAD=$OUT/first_frame_stamp.so "$GAME" &
  GAME_PID=$!
  wait_stamp $GAME_PID && game_start+=($((($(cat "$stamp_file") - start) / 1000)))
  kill $GAME_PID; wait $GAME_PID 2>/dev/null || true; GAME_PID=
  : >"$stamp_file"
  start=${EPOCHREALTIME/./}
  BENCH_STAMP=$stamp_file "$OUT/tcod_frames" "$TILESET" $GCOLS $GROWS $GSCALE 0 0 sdl2 >/dev/null 2>&1 &
  pid=$!
  wait_stamp $pid && tcod_start+=($((($(cat "$stamp_file") - start) / 1000)))
  wait $pid 2>/dev/null || true
done
echo
echo "## Start-up: ms from process start to the first presented frame ($GCOLS x $GROWS cells, scale $GSCALE), median of three"
echo "| game | libtcod sdl2, same window |"
echo "|------|---------------------------|"
echo "| $(printf '%s\n' "${game_start[@]}" | median) | $(printf '%s\n' "${tcod_start[@]}" | median) |"

# 3 and 4. Idle CPU and peak memory of the game on its first screen, no input.
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
: >"$stamp_file"
BENCH_STAMP=$stamp_file BENCH_SWAP_N=3 LD_PRELOAD=$OUT/first_frame_stamp.so "$GAME" &
GAME_PID=$!
wait_stamp $GAME_PID
sleep 1
hwm_start=$(awk '/VmHWM/{print $2}' /proc/$GAME_PID/status)
xticks0=$([ -n "$XVFB_PID" ] && ticks $XVFB_PID || echo 0)
t0=$(ticks $GAME_PID)
sleep "$IDLE_SECONDS"
t1=$(ticks $GAME_PID)
xticks1=$([ -n "$XVFB_PID" ] && ticks $XVFB_PID || echo 0)
hwm_end=$(awk '/VmHWM/{print $2}' /proc/$GAME_PID/status)
kill $GAME_PID; wait $GAME_PID 2>/dev/null || true; GAME_PID=
HZ=$(getconf CLK_TCK)
read -r _ _ tcod_hwm_start tcod_hwm_end < <("$OUT/tcod_frames" "$TILESET" $GCOLS $GROWS $GSCALE 300 0.1 sdl2 2>/dev/null)
echo
echo "## Idle: CPU of the running game over $IDLE_SECONDS s with no input (one core = 100 %)"
echo "| game | X server meanwhile |"
echo "|------|-------------------|"
echo "| $(awk -v a=$t0 -v b=$t1 -v hz=$HZ -v s=$IDLE_SECONDS 'BEGIN{printf "%.2f %%", (b-a)*100/hz/s}') | $(awk -v a=$xticks0 -v b=$xticks1 -v hz=$HZ -v s=$IDLE_SECONDS 'BEGIN{printf "%.2f %%", (b-a)*100/hz/s}') |"
echo
echo "## Memory: peak resident size (VmHWM), MB"
echo "| | after start-up | after a few hundred frames |"
echo "|-|----------------|----------------------------|"
echo "| game | $((hwm_start / 1024)) | $((hwm_end / 1024)) ($((IDLE_SECONDS * 45)) frames or so) |"
echo "| libtcod sdl2, same window | $((tcod_hwm_start / 1024)) | $((tcod_hwm_end / 1024)) (310 frames) |"
rm -f "$stamp_file"

# 5. Toolkit.
echo
echo "## Toolkit on a 1000 x 1000 grid: median ms, and as a multiple of a memcpy of the three planes"
echo "| operation | ms | x memcpy |"
echo "|-----------|----|----------|"
"$OUT/toolkit_ops" | while read -r name ms ratio; do echo "| $name | $ms | $ratio |"; done

# 6. The terminal port against ncurses (no display needed: both write into a file).
echo
echo "## Terminal frames against ncurses (xterm-256color): bytes and us per frame, and their ratios"
"$BUILD/bin/terminal_bench" --benchmark_min_time=1 2>/dev/null | sed -n '/^| frame /,$p'

echo
echo "Load average (1, 5, 15 min) at the start: $LOAD_START; at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
