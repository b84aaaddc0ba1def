#!/usr/bin/env bash
# scripts/web/build.sh [--unit-tests | --and-unit-tests] [DIR]: builds the web page into DIR
# (default build-web/): index.html, flushline.js and flushline.wasm, with the bundles beside them
# in StreamingAssets/. With --unit-tests it builds the unit tests compiled to WebAssembly there
# instead (run under Node by the desktop suite, label "web"); with --and-unit-tests both in one
# build, so the unit tests compile while the page links.
# The libraries come from scripts/web/deps.sh (cached); the bundles, built-in resources and
# scenes from a desktop build's data folder: FLUSHLINE_WEB_DATA when set (used as it is),
# else build/ (brought up to date first). At most ${JOBS:-4} jobs.
set -euo pipefail
cd "$(dirname "$0")/../.."
targets=(--target flushline)
page=yes
case "${1:-}" in
  --unit-tests) targets=(--target web_unit_tests) page=no; shift ;;
  --and-unit-tests) targets+=(--target web_unit_tests); shift ;;
esac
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
cmake --build "$out" -j"$jobs" "${targets[@]}"
if [ $page = no ]; then
  echo "web unit tests built in $out"
  exit 0
fi
rm -rf "$out/StreamingAssets"
cp -r "$data/StreamingAssets" "$out/StreamingAssets"
echo "web build: $out/index.html"
