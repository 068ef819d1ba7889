#!/usr/bin/env bash
# Serves the web build (build-web/site/, made by scripts/build-web.sh) on 127.0.0.1 and prints
# its address; PORT chooses the port (8000 when not set). Stops with Ctrl+C.
set -euo pipefail
cd "$(dirname "$0")/.."
site=build-web/site
if [ ! -f "$site/index.html" ]; then
  echo "No web build: run scripts/build-web.sh first ($site/index.html is missing)." >&2
  exit 1
fi
port="${PORT:-8000}"
echo "Serving the game at http://127.0.0.1:$port/ (the engine demo at /demo.html)"
exec python3 -m http.server --bind 127.0.0.1 --directory "$site" "$port"
