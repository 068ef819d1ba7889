#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz in build-fuzz/ (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs them.
#   bash scripts/fuzz.sh [SECONDS]   every target for SECONDS each (default 600), two at a time,
#                                    growing its corpus in build-fuzz/corpus/<target>; prints
#                                    runs, exec/s, coverage and findings per target; then the long
#                                    forms of the kill test (GLOAM_KILLS, 5000 kills) and the soak
#                                    test (GLOAM_SOAK_SECONDS, SECONDS / 2 of random input) of
#                                    the release build
#   bash scripts/fuzz.sh --bounded   the short run of every target that scripts/test.sh --all makes
#                                    (CTest in build-fuzz, each from a copy of its seed corpus)
# Findings (crash-*, timeout-*, leak-*, oom-* inputs) go to build-fuzz/findings/<target>;
# reproduce one with: build-fuzz/bin/fuzz_<target> FILE
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh --all  # clang and libFuzzer

mode=long
seconds=600
case "${1:-}" in
  --bounded) mode=bounded ;;
  '') ;;
  *[!0-9]* ) echo "usage: $0 [SECONDS | --bounded]" >&2; exit 2 ;;
  *) seconds=$1 ;;
esac

# Only the engine, the game's library and the fuzz targets: nothing else is instrumented.
configure=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLOAM_FUZZ=ON -DGLOAM_BUILD_TESTS=OFF
           -DGLOAM_BUILD_BENCH=OFF -DGLOAM_BUILD_TOOLS=OFF -DGLOAM_BUILD_EXAMPLES=OFF
           -DGLOAM_INSTALL=OFF)
if command -v ccache >/dev/null; then
  configure+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
CC=clang CXX=clang++ cmake -S . -B build-fuzz "${configure[@]}" >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzz_targets

if [ "$mode" = bounded ]; then
  cd build-fuzz
  exec ctest --output-on-failure -j"$(nproc)" -R '^fuzz/'
fi

echo "Fuzzing every target for $seconds s, two at a time (findings in build-fuzz/findings/)"
results=$(mktemp)
trap 'rm -f "$results"' EXIT
ls build-fuzz/bin | sed -n 's/^fuzz_//p' |
  xargs -P 2 -I{} bash -c 'nice bash scripts/fuzz-target.sh {} build-fuzz/bin/fuzz_{} '"$seconds"' \
    build-fuzz/findings/{} build-fuzz/corpus/{} >>'"$results"' 2>&1 || true'
sort "$results"
found=0
grep -q FOUND "$results" && found=1

echo "Kill and soak tests, long forms (release build in build/)"
bash scripts/build.sh build
GLOAM_KILLS="${GLOAM_KILLS:-5000}" timeout 3600 build/bin/test_game_save_kill
GLOAM_SOAK_SECONDS="${GLOAM_SOAK_SECONDS:-$((seconds / 2 > 30 ? seconds / 2 : 30))}" \
  timeout $((seconds + 600)) build/bin/test_game_soak
exit "$found"
