#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
if [ ! -x build/bin/gloamreach ]; then
  echo "The game cannot start yet: its start-up is not built (build/bin/gloamreach is missing)." >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: start the game from a desktop session (DISPLAY is not set)." >&2
  exit 1
fi
exec build/bin/gloamreach
