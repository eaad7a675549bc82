#!/bin/sh
# Browser figures of the web build (bench/web/bench.js) as "name value" lines; builds the page
# and installs what the browser test needs first. Usage: scripts/bench-web.sh [RUNS]
set -e
cd "$(dirname "$0")/.."
./scripts/install-deps.sh --web-test
./scripts/build-web.sh >/dev/null
[ -d tests/web/node_modules/puppeteer-core ] || (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
node bench/web/bench.js build-web "${1:-5}" 2>/dev/null
