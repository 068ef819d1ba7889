#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the whole suite built with
# AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/), a bounded run of every fuzz
# target (build-fuzz/, scripts/fuzz.sh --bounded), the web build in headless Chromium
# (build-web/), the Windows build under Wine (build-windows/), then the release build (build/),
# which also installs, packages and builds programs against the installed engine.
# Tests that need a window start their own Xvfb server, so no display is needed. Output ends
# with CTest's summary of the release build.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs="$(nproc)"

echo "== Sanitizer build (AddressSanitizer + UndefinedBehaviorSanitizer)"
bash scripts/build.sh build-asan -DGLOAM_SANITIZE=ON -DGLOAM_BUILD_BENCH=OFF
(cd build-asan && ctest --output-on-failure -j"$jobs" --timeout 900)

echo "== Fuzz targets, a bounded run of each"
bash scripts/fuzz.sh --bounded

echo "== Web build in headless Chromium"
bash scripts/web/test.sh

echo "== Windows build under Wine"
bash scripts/windows/test.sh

echo "== Release build"
bash scripts/build.sh build
cd build
ctest --output-on-failure -j"$jobs" --timeout 900
