#!/usr/bin/env bash
# scripts/web/build.sh [--unit-tests] [DIR]: builds the web page into DIR (default build-web/):
# index.html, flushline.js and flushline.wasm, with the bundles beside them in StreamingAssets/.
# With --unit-tests it builds the unit tests compiled to WebAssembly there instead (run under
# Node by the desktop suite, label "web").
# The libraries come from scripts/web/deps.sh (cached); the bundles, built-in resources and
# scenes from a desktop build's data folder: FLUSHLINE_WEB_DATA when set (used as it is),
# else build/ (brought up to date first). At most ${JOBS:-4} jobs.
set -euo pipefail
cd "$(dirname "$0")/../.."
target=flushline
if [ "${1:-}" = "--unit-tests" ]; then
  target=web_unit_tests
  shift
fi
out=${1:-build-web}
jobs=${JOBS:-4}
[ "$jobs" -gt 4 ] && jobs=4
scripts/web/install.sh
# emscripten's JavaScript tools load Debian's node modules (acorn), which a Node.js from
# elsewhere does not look for by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
prefix=$(JOBS=$jobs scripts/web/deps.sh | tail -1)
data=${FLUSHLINE_WEB_DATA:-}
if [ -z "$data" ]; then
  JOBS=$jobs scripts/build.sh build --target flushline_bundles --target flushline_scenes
  data=$PWD/build
fi
emcmake cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=Release -DFLUSHLINE_WEB_PREFIX="$prefix" \
  -DFLUSHLINE_WEB_DATA="$data" >"$out.configure.log" 2>&1 || {
  cat "$out.configure.log" >&2
  exit 1
}
rm -f "$out.configure.log"
cmake --build "$out" -j"$jobs" --target "$target"
if [ "$target" = web_unit_tests ]; then
  echo "web unit tests built in $out"
  exit 0
fi
rm -rf "$out/StreamingAssets"
cp -r "$data/StreamingAssets" "$out/StreamingAssets"
echo "web build: $out/index.html"
