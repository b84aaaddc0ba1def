#!/usr/bin/env bash
# The layer check passes a tree whose layers include downwards, and fails, naming the file,
# for each kind of crossing: an include upwards, and a link upwards.
set -euo pipefail
check=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/engine/core "$tree"/kit/core "$tree"/game/shell
echo '#include "engine/core/a.h"' > "$tree"/kit/core/k.cpp
echo '#include "kit/core/k.h"' > "$tree"/game/shell/g.cpp
echo 'add_library(engine_core a.cpp)' > "$tree"/engine/core/CMakeLists.txt
"$check" "$tree" > "$tree/out" || { cat "$tree/out"; echo "a clean tree failed"; exit 1; }

fails_naming() {
  if "$check" "$tree" > "$tree/out"; then
    echo "not caught: $1"
    exit 1
  fi
  grep -q "$1" "$tree/out" || { cat "$tree/out"; echo "the report does not name $1"; exit 1; }
}
echo '  #  include "game/shell/g.h"' > "$tree"/engine/core/bad.cpp
fails_naming engine/core/bad.cpp
rm "$tree"/engine/core/bad.cpp
echo '#include <app/runner.h>' > "$tree"/kit/core/bad.h
fails_naming kit/core/bad.h
rm "$tree"/kit/core/bad.h
printf 'add_library(engine_ui u.cpp)\ntarget_link_libraries(engine_ui\n  PUBLIC flushline_kit)\n' \
  > "$tree"/engine/core/CMakeLists.txt
fails_naming engine/core/CMakeLists.txt
echo "caught every crossing"
