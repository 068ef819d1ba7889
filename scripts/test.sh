#!/usr/bin/env bash
# The test commands. Tests that need a window start their own Xvfb server, so no display is
# needed. Output ends with CTest's summary of the native suite.
#
#   bash scripts/test.sh         installs what the native build needs (scripts/install-deps.sh),
#                                builds it (build/) and runs the whole native suite: real
#                                windows under Xvfb, the game end to end, installing and
#                                packaging, the kill, failing-write and short soak tests.
#                                Installs and runs no Wine, Emscripten or Chromium.
#   bash scripts/test.sh --all   everything, as CI runs it (.ci/run): the whole suite built with
#                                AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/),
#                                a bounded run of every fuzz target (build-fuzz/), the web build
#                                in headless Chromium (build-web/), the Windows build under Wine
#                                (build-windows/), the release and its check (dist/), then the
#                                native suite as above. Installs what each of them needs.
set -euo pipefail
cd "$(dirname "$0")/.."

all=0
case "${1:-}" in
  --all) all=1 ;;
  '') ;;
  *) echo "usage: $0 [--all]" >&2; exit 2 ;;
esac
jobs="$(nproc)"
start=$SECONDS
step() { echo "== $* (at $((SECONDS - start)) s)"; }

if [ "$all" -eq 1 ]; then
  bash scripts/install-deps.sh --all

  step "Sanitizer build (AddressSanitizer + UndefinedBehaviorSanitizer)"
  bash scripts/build.sh build-asan -DGLOAM_SANITIZE=ON -DGLOAM_BUILD_BENCH=OFF
  (cd build-asan && ctest --output-on-failure -j"$jobs" --timeout 900)

  step "Fuzz targets, a bounded run of each"
  bash scripts/fuzz.sh --bounded

  step "Web build in headless Chromium"
  bash scripts/web/test.sh

  step "Windows build under Wine"
  bash scripts/windows/test.sh

  # After the web and Windows tests, whose build folders it reuses; builds build/ for the
  # native suite below.
  step "Release: every deliverable into dist/, then checked"
  bash scripts/release.sh
else
  bash scripts/install-deps.sh
fi

step "Native build and suite"
bash scripts/build.sh build
cd build
ctest --output-on-failure -j"$jobs" --timeout 900
