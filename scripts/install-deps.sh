#!/bin/sh
# Installs the Debian packages the game and its tests need; does nothing when all are present.
set -e
PKGS="build-essential cmake ninja-build pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev fonts-dejavu-core \
libpugixml-dev libsqlite3-dev nlohmann-json3-dev libcli11-dev zlib1g-dev xvfb xauth xdotool clang-tidy clang-format"
# --fuzz: the clang toolchain and runtime that libFuzzer needs instead.
[ "$1" = "--fuzz" ] && PKGS="clang-14 libclang-rt-14-dev"
# --web: Emscripten and what the browser build's libraries are made with (scripts/build-web.sh);
# --web-test: the browser that tests it (scripts/test-web.sh).
[ "$1" = "--web" ] && PKGS="emscripten cmake ninja-build python3 build-essential tcl fonts-dejavu-core \
nlohmann-json3-dev libcli11-dev"
[ "$1" = "--web-test" ] && PKGS="chromium"
MISSING=""
for p in $PKGS; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || MISSING="$MISSING $p"
done
[ -z "$MISSING" ] && exit 0
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing:$MISSING"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $MISSING
