#!/usr/bin/env bash
# scripts/check-sources.sh [ROOT]: every tracked C++ source file is named in a CMake file, as the
# libraries, programs and tests list their sources; a source that no list names would be left
# out of the build without a word.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
lists=$(git ls-files '*CMakeLists.txt' '*.cmake')
missing=0
count=0
while IFS= read -r f; do
  count=$((count + 1))
  name=$(basename "$f")
  if ! grep -qwF -- "$name" $lists; then
    echo "$f: named in no CMakeLists.txt"
    missing=1
  fi
done < <(git ls-files '*.cpp')
[ $missing -eq 0 ] && echo "$count sources each named in a CMake file"
exit $missing
