#!/usr/bin/env bash
# scripts/check-content.sh [ROOT]: runs every content generator of tools/contentgen (each script
# with a main) on a copy of the generators in a temporary folder and compares what they write
# with content/. Fails, listing the files, when a level or scene differs from its generator or
# a generated file is missing from content/.
set -euo pipefail
root=$(cd "${1:-$(dirname "$0")/..}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The generators write to ../../content beside themselves: the copy writes to $work/content.
# They read the game's level counts from ../../game/shell/const.h, copied beside them too.
mkdir -p "$work/tools" "$work/game/shell"
cp -r "$root/tools/contentgen" "$work/tools/"
# The draw-path generator leaves the levels on the prover's pending line as they are.
mkdir -p "$work/tools/levelprove"
cp "$root/tools/levelprove/pending_levels.txt" "$work/tools/levelprove/"
cp "$root/game/shell/const.h" "$work/game/shell/"
find "$work/tools/contentgen" -name __pycache__ -prune -exec rm -rf {} +
for gen in "$work"/tools/contentgen/*.py; do
  grep -q '__main__' "$gen" || continue
  echo "running $(basename "$gen")"
  python3 "$gen" > "$work/$(basename "$gen").log" 2>&1 || {
    cat "$work/$(basename "$gen").log"
    echo "$(basename "$gen") failed"
    exit 1
  }
done
status=0
count=0
while IFS= read -r -d '' made; do
  rel=${made#"$work/content/"}
  count=$((count + 1))
  if [ ! -f "$root/content/$rel" ]; then
    echo "content/$rel: generated but not in content/"
    status=1
  elif ! cmp -s "$made" "$root/content/$rel"; then
    echo "content/$rel: differs from its generator's output"
    status=1
  fi
done < <(find "$work/content" -type f -print0)
[ "$count" -gt 0 ] || { echo "the generators wrote nothing"; exit 1; }
[ $status -eq 0 ] && echo "content/: $count generated files match their generators"
exit $status
