#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. Tests that need a window start their
# own Xvfb server, so no display is needed. Every fuzz target runs for a short while first
# (scripts/fuzz.sh --bounded). Output ends with CTest's summary.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
# The fuzz targets first, each for a bounded run, so that the main suite's summary stays the
# last line; a finding still fails the command.
fuzz_status=0
bash scripts/fuzz.sh --bounded || fuzz_status=$?
cd build
ctest --output-on-failure -j"$(nproc)" --timeout 900
exit $fuzz_status
