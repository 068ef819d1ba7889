#!/usr/bin/env bash
# Serves the web build (build-web/site/, made by scripts/build-web.sh) on 127.0.0.1 and prints
# its address; PORT chooses the port (8000 when not set). Stops with Ctrl+C.
#
# The types are the server's own, not the system's guess: the browser compiles WebAssembly while
# it downloads only when it comes as application/wasm (tests/web/wasm_type.test.mjs checks it).
set -euo pipefail
cd "$(dirname "$0")/.."
site=build-web/site
if [ ! -f "$site/index.html" ]; then
  echo "No web build: run scripts/build-web.sh first ($site/index.html is missing)." >&2
  exit 1
fi
port="${PORT:-8000}"
echo "Serving the game at http://127.0.0.1:$port/ (the engine demo at /demo.html)"
exec python3 -c '
import functools, http.server, sys
class Site(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".webmanifest": "application/manifest+json",
                      ".data": "application/octet-stream"}
handler = functools.partial(Site, directory=sys.argv[1])
try:
    http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[2])), handler).serve_forever()
except KeyboardInterrupt:
    pass
' "$site" "$port"
