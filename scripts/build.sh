#!/usr/bin/env bash
# scripts/build.sh DIR [cmake options...] [--target T]: configures and builds into DIR.
set -euo pipefail
dir=$1; shift
opts=(); targets=()
while [ $# -gt 0 ]; do
  if [ "$1" = "--target" ]; then targets+=(--target "$2"); shift 2; else opts+=("$1"); shift; fi
done
if [ ! -f "$dir/CMakeCache.txt" ] || [ ${#opts[@]} -gt 0 ]; then
  cmake -S . -B "$dir" "${opts[@]}" >/dev/null
fi
cmake --build "$dir" -j"${JOBS:-$(nproc)}" "${targets[@]}"
