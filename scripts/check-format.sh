#!/usr/bin/env bash
# scripts/check-format.sh [ROOT]: every tracked C++ source and header is formatted as the repo's
# .clang-format says. Prints clang-format's complaints and fails on any; `clang-format -i FILE`
# mends a file.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
if ! command -v clang-format >/dev/null; then
  echo "clang-format is not installed (scripts/install-deps.sh installs it)"
  exit 1
fi
files=$(git ls-files '*.cpp' '*.h' | wc -l)
git ls-files -z '*.cpp' '*.h' | xargs -0 -P4 -n64 clang-format --dry-run -Werror
echo "$files sources formatted as .clang-format says"
