#!/usr/bin/env bash
# Installs what is missing, builds, and starts the cell painter; any arguments go to it (a file
# to open).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: start the painter from a desktop session (DISPLAY is not set)." >&2
  exit 1
fi
exec build/bin/gloamreach-paint "$@"
