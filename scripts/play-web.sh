#!/bin/sh
# Builds the browser version (scripts/build-web.sh) and serves it on this machine only; open the
# address it prints. PORT (default 8080) picks another port.
set -e
cd "$(dirname "$0")/.."
./scripts/build-web.sh
PORT=${PORT:-8080}
echo "Bulwark is served at http://127.0.0.1:$PORT/bulwark.html (Ctrl+C stops)"
exec python3 -m http.server "$PORT" --bind 127.0.0.1 --directory build-web
