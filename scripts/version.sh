#!/usr/bin/env bash
# Prints the project's version, which CMakeLists.txt declares in project(... VERSION ...) and
# everything else takes from there: the packages, the CMake package, the pkg-config file, the
# Windows zip and the release files.
set -euo pipefail
cd "$(dirname "$0")/.."
version="$(sed -n 's/^project([A-Za-z]* VERSION \([0-9][0-9.]*\).*/\1/p' CMakeLists.txt)"
if [ -z "$version" ]; then
  echo "version.sh: CMakeLists.txt declares no project version" >&2
  exit 1
fi
echo "$version"
