#!/usr/bin/env bash
# Builds the libraries of the web build as static WebAssembly libraries from Debian's source
# packages (apt-get source), with Debian's emscripten. Everything goes to a cache outside the
# build folders, one stamp per library, so a second run takes seconds:
#   ${FLUSHLINE_WEB_CACHE:-~/.cache/flushline-web}/{src,build,prefix}
# Prints the prefix the web build is configured with. Uses at most ${JOBS:-4} jobs a library;
# libraries that do not need each other build side by side (their configure steps, one
# compiler run after another, leave cores idle), each with its log in the cache.
set -euo pipefail
cache=${FLUSHLINE_WEB_CACHE:-$HOME/.cache/flushline-web}
jobs=${JOBS:-4}
[ "$jobs" -gt 4 ] && jobs=4
prefix=$cache/prefix
mkdir -p "$cache/src" "$cache/build" "$prefix"
log=$cache/deps.log
: >"$log"

# fetch SOURCE_PACKAGE: unpacks the source package once; prints its folder.
fetch() {
  local pkg=$1 dir
  dir=$(find "$cache/src/$pkg" -mindepth 1 -maxdepth 1 -type d 2>/dev/null | head -1 || true)
  if [ -z "$dir" ]; then
    rm -rf "$cache/src/$pkg" && mkdir -p "$cache/src/$pkg"
    (cd "$cache/src/$pkg" && apt-get source -qq "$pkg" >>"$log" 2>&1) || {
      echo "apt-get source $pkg failed (see $log); run scripts/web/install.sh as root first" >&2
      exit 1
    }
    dir=$(find "$cache/src/$pkg" -mindepth 1 -maxdepth 1 -type d | head -1)
  fi
  echo "$dir"
}

# build NAME SOURCE_PACKAGE [cmake options...]: configures, builds and installs into the prefix
# (its log: deps-NAME.log). The source package is fetched beforehand (fetch_all).
build() {
  local name=$1 pkg=$2; shift 2
  local stamp=$prefix/.$name.stamp
  [ -f "$stamp" ] && return 0
  local src own=$cache/deps-$name.log
  src=$(fetch "$pkg")
  echo "web dependency: building $name from $(basename "$src")" >&2
  rm -rf "$cache/build/$name"
  : >"$own"
  emcmake cmake -S "$src" -B "$cache/build/$name" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_POLICY_DEFAULT_CMP0077=NEW "$@" >>"$own" 2>&1 &&
    cmake --build "$cache/build/$name" -j"$jobs" >>"$own" 2>&1 &&
    cmake --install "$cache/build/$name" >>"$own" 2>&1 || {
    echo "building $name failed; the last lines of $own:" >&2
    tail -30 "$own" >&2
    exit 1
  }
  rm -rf "$cache/build/$name" "$own"
  touch "$stamp"
}

# fetch_all NAME:SOURCE_PACKAGE...: unpacks the sources of the libraries not built yet, one
# after another (apt-get runs are not for running side by side).
fetch_all() {
  local pair
  for pair in "$@"; do
    [ -f "$prefix/.${pair%%:*}.stamp" ] || fetch "${pair#*:}" >/dev/null
  done
}

# side_by_side FUNCTION...: runs each in the background and waits for all; fails when one
# did (each has said why).
side_by_side() {
  local pids=() failed=0 pid
  for c in "$@"; do
    "$c" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
  return $failed
}

# zlib's own build files want the Windows resources Debian leaves out: compile its sources.
build_zlib() {
  local stamp=$prefix/.zlib.stamp
  [ -f "$stamp" ] && return 0
  local src out=$cache/build/zlib
  src=$(fetch zlib)
  echo "web dependency: building zlib from $(basename "$src")" >&2
  rm -rf "$out" && mkdir -p "$out" "$prefix/lib" "$prefix/include"
  [ -f "$src/zconf.h" ] || cp "$src/zconf.h.included" "$src/zconf.h"
  local objs=()
  for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
    inftrees trees uncompr zutil; do
    emcc -O2 -DHAVE_UNISTD_H -c "$src/$f.c" -o "$out/$f.o" >>"$log" 2>&1 || {
      echo "building zlib failed (see $log)" >&2
      exit 1
    }
    objs+=("$out/$f.o")
  done
  emar rcs "$prefix/lib/libz.a" "${objs[@]}"
  cp "$src/zlib.h" "$src/zconf.h" "$prefix/include/"
  rm -rf "$out"
  touch "$stamp"
}

# Each library's sources first, then zlib (the others read it), then three lanes side by side:
# SDL; the image, font and archive libraries; the rest. SDL's own libraries need both of the
# first two.
fetch_all zlib:zlib libpng:libpng1.6 sdl2:libsdl2 freetype:freetype sdl2_image:libsdl2-image \
  sdl2_ttf:libsdl2-ttf sdl2_mixer:libsdl2-mixer box2d:box2d libzip:libzip mbedtls:mbedtls \
  pugixml:pugixml googletest:googletest
build_zlib

# Only the parts of SDL the game uses (video, render, events, audio, timers, threads' stubs):
# no joystick, haptic, sensor, power, locale, filesystem or misc.
sdl() {
  build sdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_JOYSTICK=OFF \
    -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF \
    -DSDL_FILESYSTEM=OFF -DSDL_MISC=OFF
}
images_fonts_archives() {
  build libpng libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_LIBRARY="$prefix/lib/libz.a" \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DSKIP_INSTALL_PROGRAMS=ON
  # FreeType reads compressed fonts through the zlib above (its own copy would clash with it).
  build freetype freetype -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$prefix/lib/libz.a" \
    -DZLIB_INCLUDE_DIR="$prefix/include" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  # CMake reads type sizes wrongly out of WebAssembly objects: give wasm32's.
  build libzip libzip -DHAVE_SIZEOF_OFF_T=TRUE -DSIZEOF_OFF_T=8 -DHAVE_SIZEOF_SIZE_T=TRUE \
    -DSIZEOF_SIZE_T=4 -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF \
    -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF \
    -DENABLE_WINDOWS_CRYPTO=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF \
    -DBUILD_DOC=OFF
}
the_rest() {
  build box2d box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
  build mbedtls mbedtls -DENABLE_PROGRAMS=OFF -DENABLE_TESTING=OFF -DMBEDTLS_FATAL_WARNINGS=OFF \
    -DUSE_SHARED_MBEDTLS_LIBRARY=OFF -DUSE_STATIC_MBEDTLS_LIBRARY=ON
  build pugixml pugixml -DPUGIXML_BUILD_TESTS=OFF
  # GoogleTest with GoogleMock for the unit tests compiled to WebAssembly (run under Node); the
  # page has one thread, so without its thread support.
  build googletest googletest -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON -Dgtest_disable_pthreads=ON
}
sdl_image() {
  build sdl2_image libsdl2-image -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
    -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_DEPS_SHARED=OFF
}
sdl_ttf() {
  build sdl2_ttf libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
}
# Ogg Vorbis through the mixer's own stb_vorbis.
sdl_mixer() {
  build sdl2_mixer libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF
}
side_by_side sdl images_fonts_archives the_rest
side_by_side sdl_image sdl_ttf sdl_mixer
# Header-only libraries come straight from their Debian packages.
mkdir -p "$prefix/include"
for h in nlohmann CLI; do
  [ -d "$prefix/include/$h" ] || cp -r "/usr/include/$h" "$prefix/include/$h"
done
echo "$prefix"
