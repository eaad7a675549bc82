#!/bin/sh
# Installs what is missing, builds the game (build-play/) and starts it. Extra arguments go to the game.
set -e
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset play >/dev/null
cmake --build --preset play --target bulwark
exec ./build-play/app/bulwark "$@"
