#!/bin/sh
# Builds the game for the browser into build-web/ (bulwark.html, its script, the WebAssembly
# module and the packed content). Installs what is missing from Debian, and builds the libraries
# the game links from Debian's source packages once, into a cache folder reused by later runs
# ($BULWARK_WEB_CACHE, default ~/.cache/bulwark-web).
set -e
cd "$(dirname "$0")/.."
ROOT=$PWD
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
JOBS=$(nproc 2>/dev/null || echo 2)

./scripts/install-deps.sh --web

# Emscripten's JavaScript tools use Debian's node modules (acorn), which a node of another origin
# does not look for by itself.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

# --- The libraries, from Debian's source packages --------------------------------------------
# The recipe's version: raise it when a library's options below change, so caches rebuild.
RECIPE=1
EMVER=$(emcc -dumpversion)
CACHE=${BULWARK_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/bulwark-web}/em$EMVER-r$RECIPE
PREFIX=$CACHE/prefix
mkdir -p "$CACHE/src" "$CACHE/build" "$PREFIX/lib" "$PREFIX/include"

# apt-get source needs source lines; Debian's own list of binary suites gives them.
have_sources() {
  apt-get source --download-only --print-uris libsdl2 >/dev/null 2>&1
}
if ! have_sources; then
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      $SUDO tee /etc/apt/sources.list.d/bulwark-web-src.sources >/dev/null
  else
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      $SUDO tee /etc/apt/sources.list.d/bulwark-web-src.list >/dev/null
  fi
  $SUDO apt-get update -qq
fi

# fetch PACKAGE: unpacks the package's upstream tarball under $CACHE/src, prints the folder.
fetch() {
  dir=$CACHE/src/$1
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" && mkdir -p "$dir/dl"
    (cd "$dir/dl" && apt-get source --download-only -qq "$1" >/dev/null 2>&1) ||
      { echo "build-web: cannot fetch the Debian source package $1" >&2; exit 1; }
    tarball=$(ls "$dir"/dl/*.orig.tar.* | grep -v '\.asc$' | head -n 1)
    mkdir -p "$dir/tree" && tar xf "$tarball" -C "$dir/tree" --strip-components=1
    rm -rf "$dir/dl"
    touch "$dir/.unpacked"
  fi
  echo "$dir/tree"
}

# cmake_lib NAME PACKAGE [cmake options...]: builds and installs a CMake library once.
cmake_lib() {
  name=$1 pkg=$2
  shift 2
  [ -f "$CACHE/build/$name.done" ] && return 0
  src=$(fetch "$pkg")
  echo "build-web: building $name"
  rm -rf "$CACHE/build/$name"
  emcmake cmake -S "$src" -B "$CACHE/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$CACHE/build/$name.log" 2>&1 ||
    { cat "$CACHE/build/$name.log"; exit 1; }
  cmake --build "$CACHE/build/$name" -j "$JOBS" --target install >>"$CACHE/build/$name.log" 2>&1 ||
    { tail -n 40 "$CACHE/build/$name.log"; exit 1; }
  touch "$CACHE/build/$name.done"
}

# Threads stay off: the page needs no cross-origin isolation headers from its server.
cmake_lib sdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_PTHREADS=OFF
cmake_lib freetype freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
cmake_lib sdl2_ttf libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
# The game hands the mixer WAV data only.
cmake_lib sdl2_mixer libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON
# PNG writing only (the picture saver), through the image library's own built-in encoder.
cmake_lib sdl2_image libsdl2-image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=ON -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF \
  -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNM=OFF \
  -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
# Its installed package asks for libpng whenever PNG is on, though stb and miniz serve here.
sed -i 's/^set(SDL2IMAGE_PNG   ON)/set(SDL2IMAGE_PNG   OFF)/' "$PREFIX/lib/cmake/SDL2_image/SDL2_imageConfig.cmake"
cmake_lib pugixml pugixml -DPUGIXML_BUILD_TESTS=OFF

# SQLite's source tree makes its single-file form with host tools (and tclsh); that file is
# what is compiled for the browser.
if [ ! -f "$CACHE/build/sqlite3.done" ]; then
  src=$(fetch sqlite3)
  echo "build-web: building sqlite3"
  rm -rf "$CACHE/build/sqlite3" && mkdir -p "$CACHE/build/sqlite3"
  (cd "$CACHE/build/sqlite3" && "$src/configure" --disable-tcl >../sqlite3.log 2>&1 &&
     make sqlite3.c >>../sqlite3.log 2>&1 &&
     emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
       -c sqlite3.c -o sqlite3.o >>../sqlite3.log 2>&1 &&
     emar rcs "$PREFIX/lib/libsqlite3.a" sqlite3.o && cp sqlite3.h sqlite3ext.h "$PREFIX/include/") ||
    { tail -n 40 "$CACHE/build/sqlite3.log"; exit 1; }
  touch "$CACHE/build/sqlite3.done"
fi

# nlohmann-json and CLI11 are headers and a CMake package: Debian's own copies serve as they are.
for pkg in nlohmann:nlohmann_json CLI:CLI11; do
  headers=${pkg%%:*} config=${pkg#*:}
  if [ ! -d "$PREFIX/include/$headers" ]; then
    cp -r "/usr/include/$headers" "$PREFIX/include/"
    mkdir -p "$PREFIX/share/cmake"
    cp -r "/usr/share/cmake/$config" "$PREFIX/share/cmake/"
  fi
done

# --- The game -------------------------------------------------------------------------------
emcmake cmake -S "$ROOT" -B "$ROOT/build-web" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBULWARK_TESTS=OFF \
  -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" >"$CACHE/game-configure.log" 2>&1 ||
  { cat "$CACHE/game-configure.log"; exit 1; }
cmake --build "$ROOT/build-web" -j "$JOBS" --target bulwark_web
echo "build-web: $ROOT/build-web/bulwark.html"
