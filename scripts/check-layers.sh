#!/usr/bin/env bash
# scripts/check-layers.sh [ROOT]: the layers include and link only downwards (app -> game ->
# kit -> engine): the engine nothing of the game, the kit, the app or the tools; the kit nothing
# of the game, the app or the tools; the game nothing of the app or the tools. Prints every
# include or link that crosses a layer and fails, else one line per layer.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
status=0

# check LAYER FORBIDDEN_FOLDER...: no source of LAYER includes a header of those folders.
check() {
  local layer=$1
  shift
  local alternatives
  alternatives=$(IFS='|'; echo "$*")
  local hits
  hits=$(grep -rnE "^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<]($alternatives)/" "$layer" \
           --include='*.h' --include='*.cpp' || true)
  local files
  files=$(find "$layer" -name '*.h' -o -name '*.cpp' | wc -l)
  if [ -n "$hits" ]; then
    echo "$hits" | sed "s|\$|    <- $layer includes from a layer above it|"
    status=1
  else
    echo "$layer: $files sources include nothing of $*"
  fi
}

# links LAYER TARGET_PATTERN: no CMakeLists.txt of LAYER names a target of a layer above it.
links() {
  local layer=$1 pattern=$2
  local hits
  hits=$(grep -rnwE "$pattern" "$layer" --include=CMakeLists.txt --include='*.cmake' || true)
  if [ -n "$hits" ]; then
    echo "$hits" | sed "s|\$|    <- $layer links a layer above it|"
    status=1
  else
    echo "$layer: names no target of $pattern"
  fi
}

check engine game kit app tools
check kit game app tools
check game app tools
links engine 'flushline_[a-z_]+'
links kit 'flushline_game|flushline_app'
links game 'flushline_app'
exit $status
