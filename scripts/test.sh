#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Tests that need a window start their
# own Xvfb server, so no display is needed. Output ends with CTest's summary.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
cd build
ctest --output-on-failure -j"$(nproc)" --timeout 900
