#!/bin/sh
# Installs what is missing, builds the game and starts it. Extra arguments go to the game.
set -e
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DBULWARK_TESTS=OFF >/dev/null
cmake --build build --target bulwark
exec ./build/app/bulwark "$@"
