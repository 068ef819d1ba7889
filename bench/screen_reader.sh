#!/usr/bin/env bash
# What the bridge to screen readers (AT-SPI) costs the game, and how fast it answers (see
# bench/README.md, "Screen readers"):
#   bash bench/screen_reader.sh [BUILD]     # BUILD: a build folder with bin/gloamreach (build/)
# The game is run three ways under one Xvfb started here (and stopped by its PID):
#   no bus      no session bus at all (DBUS_SESSION_BUS_ADDRESS unset): the reference
#   off         in a session with the accessibility bus, but NO_AT_BRIDGE=1
#   bridge      in that session with the bridge on the accessibility bus
# and measured for: start-up (launch to the first frame with a picture, median of RUNS, the ways
# alternating), idle CPU on the first screen over IDLE_SECONDS with no input, and, with the
# bridge, the round trips of a screen reader's requests (tests/game/atspi_client.py --timing).
# Figures are printed beside the reference as ratios. With BEFORE_GAME=<the game built from
# before the bridge> a fourth way, "before", runs that game with no session bus (the cost of
# linking the bridge's libraries). With BEFORE_FRAMES=<an engine_frames built
# from the engine before the bridge> it also times the frame benchmark (the game's grid, a tenth
# of the cells changing, no session bus) with that and with BUILD's engine_frames, alternately.
set -eu

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
RUNS=${RUNS:-7}
IDLE_SECONDS=${IDLE_SECONDS:-20}
GAME_DIR=$(mktemp -d)
WORK=$(mktemp -d)
XVFB_PID=

cleanup() {
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$GAME_DIR" "$WORK"
}
trap cleanup EXIT

cp "$BUILD/bin/gloamreach" "$GAME_DIR/"
WAYS="nobus off bridge"
if [ -n "${BEFORE_GAME:-}" ]; then
  cp "$BEFORE_GAME" "$GAME_DIR/gloamreach-before"
  WAYS="before $WAYS"
fi
cp -r "$ROOT/data" "$GAME_DIR/data"
rm -f "$GAME_DIR/data/save.dat"
gcc -O2 -shared -fPIC "$ROOT/bench/tools/first_frame_stamp.c" -ldl -o "$WORK/stamp.so"

for n in $(seq 90 120); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
done
Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
export DISPLAY=":$n"
sleep 1

# One run of the game, started in the way given and measured inside it: prints the start-up in
# ms, then (with "idle") the CPU in % of one core over IDLE_SECONDS.
cat >"$WORK/one.sh" <<'EOF'
#!/usr/bin/env bash
# one.sh WAY GAME STAMP_SO [idle]
set -u
way=$1 game=$2 stamp_so=$3 idle=${4:-}
stamp=$(mktemp)
case $way in
  off) export NO_AT_BRIDGE=1 ;;
esac
start=$(date +%s%6N)
BENCH_STAMP=$stamp BENCH_SWAP_N=3 LD_PRELOAD=$stamp_so "$game" 2>/dev/null &
pid=$!
for _ in $(seq 200); do [ -s "$stamp" ] && break; sleep 0.1; done
echo $((($(cat "$stamp") - start) / 1000))
if [ -n "$idle" ]; then
  sleep 2
  hz=$(getconf CLK_TCK)
  t0=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  sleep "$IDLE_SECONDS"
  t1=$(awk '{print $14 + $15}' "/proc/$pid/stat")
  awk -v a="$t0" -v b="$t1" -v hz="$hz" -v s="$IDLE_SECONDS" 'BEGIN{printf "%.2f\n", (b-a)*100/hz/s}'
fi
kill "$pid"
wait "$pid" 2>/dev/null
rm -f "$stamp"
EOF
chmod +x "$WORK/one.sh"
export IDLE_SECONDS

run() {  # way [idle]
  case $1 in
    nobus) env -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS "$WORK/one.sh" nobus \
      "$GAME_DIR/gloamreach" "$WORK/stamp.so" ${2:-} ;;
    before) env -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS "$WORK/one.sh" nobus \
      "$GAME_DIR/gloamreach-before" "$WORK/stamp.so" ${2:-} ;;
    # A session whose accessibility bus and registry are up before the game starts, as on a
    # desktop.
    *) dbus-run-session -- bash -c "/usr/bin/python3 -c 'import pyatspi; pyatspi.Registry.getDesktop(0)' \
      && \"$WORK/one.sh\" $1 \"$GAME_DIR/gloamreach\" \"$WORK/stamp.so\" ${2:-}" 2>/dev/null ;;
  esac
}

median() { sort -n | awk '{a[NR]=$1} END{print a[int((NR+1)/2)]}'; }

declare -A starts
for _ in $(seq "$RUNS"); do
  for way in $WAYS; do
    starts[$way]+="$(run $way | grep -E '^[0-9.]+$' | sed -n 1p) "
  done
done
declare -A idle
for way in $WAYS; do
  idle[$way]=$(run $way idle | grep -E '^[0-9.]+$' | tail -1)
done

ref_start=$(echo ${starts[nobus]} | tr ' ' '\n' | median)
echo "## Screen readers: start-up and idle CPU of the game (median of $RUNS starts; idle over $IDLE_SECONDS s)"
echo
echo "| way | start-up to the first picture | vs no bus | idle CPU (one core = 100 %) | vs no bus |"
echo "|---|---|---|---|---|"
for way in $WAYS; do
  s=$(echo ${starts[$way]} | tr ' ' '\n' | median)
  awk -v w="$way" -v s="$s" -v r="$ref_start" -v c="${idle[$way]}" -v rc="${idle[nobus]}" \
    'BEGIN{printf "| %s | %d ms | %.2f | %.2f %% | %.2f |\n", w, s, s/r, c, (rc>0 ? c/rc : 0)}'
done
echo
for way in $WAYS; do echo "Starts (ms), $way: ${starts[$way]}"; done
echo
echo "## Screen readers: round trips of a screen reader's requests (pyatspi, bridge on)"
echo
cell=$(dbus-run-session -- /usr/bin/python3 "$ROOT/tests/game/atspi_client.py" \
  "$GAME_DIR/gloamreach" 12 24 --timing 2>/dev/null | grep -E "property read|focus request")
echo "$cell"
echo
if [ -n "${BEFORE_FRAMES:-}" ]; then
  read -r cols rows scale < <(awk '$1=="width"{w=$2} $1=="height"{h=$2} $1=="scale"{s=$2} END{print w, h, s}' "$ROOT/data/graphics.txt")
  declare -A frames
  for _ in $(seq 5); do
    for which in before now; do
      program=$BUILD/bin/engine_frames
      [ "$which" = before ] && program=$BEFORE_FRAMES
      frames[$which]+="$(env -u DBUS_SESSION_BUS_ADDRESS "$program" "$ROOT/data" "$cols" "$rows" "$scale" 150 0.1 canvas 2>/dev/null | awk '{print $1}') "
    done
  done
  b=$(echo ${frames[before]} | tr ' ' '\n' | median)
  a=$(echo ${frames[now]} | tr ' ' '\n' | median)
  echo "## The frame benchmark with no bus (engine_frames, $cols x $rows at scale $scale, median of 5 alternating runs)"
  echo
  echo "| engine | ms per frame | vs before |"
  echo "|---|---|---|"
  awk -v b="$b" -v a="$a" 'BEGIN{printf "| before the bridge | %s | 1.00 |\n| with the bridge | %s | %.2f |\n", b, a, a/b}'
  echo
  echo "Runs (ms per frame): before: ${frames[before]}; with: ${frames[now]}"
  echo
fi
echo "Load average (1, 5, 15 min) at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
