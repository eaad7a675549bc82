#!/bin/sh
# Tests the browser build in Debian's chromium (tests/web/web.test.js, node's test runner):
# builds the page (scripts/build-web.sh), installs chromium and the test's npm client, and
# compares the page's pictures with the native build's shots (build/app/bulwark, built here
# when scripts/test.sh has not built it).
set -e
cd "$(dirname "$0")/.."
./scripts/install-deps.sh --web-test
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends nodejs npm
fi
./scripts/build-web.sh
if [ ! -x build/app/bulwark ]; then
  ./scripts/install-deps.sh
  cmake --preset default >/dev/null
  cmake --build --preset default --target bulwark
fi
# The one package of the test, as the lock file pins it; it never downloads a browser.
if [ ! -d tests/web/node_modules/puppeteer-core ] || [ tests/web/package-lock.json -nt tests/web/node_modules ]; then
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
fi
BULWARK_WEB="$PWD/build-web" BULWARK_NATIVE="$PWD/build/app/bulwark" BULWARK_SHOTS="$PWD/build-web/test-shots" \
  node --test --test-concurrency=1 tests/web/web.test.js
