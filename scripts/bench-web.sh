#!/bin/sh
# Browser figures of the web build (bench/web/bench.js) as "name value" lines; builds the page
# and installs what the browser test needs first. Usage: scripts/bench-web.sh [RUNS]
set -e
cd "$(dirname "$0")/.."
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
if ! dpkg-query -W -f='${Status}' chromium 2>/dev/null | grep -q "install ok installed"; then
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends chromium
fi
./scripts/build-web.sh >/dev/null
[ -d tests/web/node_modules/puppeteer-core ] || (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
node bench/web/bench.js build-web "${1:-5}" 2>/dev/null
