#!/usr/bin/env bash
# scripts/web/build.sh [DIR]: builds the web page into DIR (default build-web/): index.html,
# flushline.js and flushline.wasm, with the bundles beside them in StreamingAssets/.
# The libraries come from scripts/web/deps.sh (cached), the bundles and built-in resources
# from the desktop build in build/. At most ${JOBS:-4} jobs.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=${1:-build-web}
jobs=${JOBS:-4}
[ "$jobs" -gt 4 ] && jobs=4
scripts/web/install.sh
# emscripten's JavaScript tools load Debian's node modules (acorn), which a Node.js from
# elsewhere does not look for by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
prefix=$(JOBS=$jobs scripts/web/deps.sh | tail -1)
JOBS=$jobs scripts/build.sh build --target flushline_bundles --target flushline_scenes
if [ ! -f "$out/CMakeCache.txt" ]; then
  emcmake cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=Release -DFLUSHLINE_WEB_PREFIX="$prefix" \
    -DFLUSHLINE_WEB_DATA="$PWD/build" >"$out.configure.log" 2>&1 || {
    cat "$out.configure.log" >&2
    exit 1
  }
  rm -f "$out.configure.log"
fi
cmake --build "$out" -j"$jobs" --target flushline
rm -rf "$out/StreamingAssets"
cp -r build/StreamingAssets "$out/StreamingAssets"
echo "web build: $out/index.html"
