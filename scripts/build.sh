#!/usr/bin/env bash
# Configures and builds the project (Release with debug info) into the build directory given
# first (build/ when none), passing any further arguments to CMake.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="build"
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then
  dir="$1"
  shift
fi
cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$dir" -j"$(nproc)"
