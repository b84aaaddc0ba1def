#!/usr/bin/env bash
# fuzz/run_one.sh TARGET SECONDS WORKDIR fresh|keep [SEED...]: runs one libFuzzer target for
# SECONDS on the corpus WORKDIR/corpus (emptied first with "fresh", grown over runs with
# "keep"), seeded from the seed folders and files that exist. A crash leaves its input in
# WORKDIR (crash-*, leak-*, timeout-*, oom-*) and fails the run.
set -euo pipefail
target=$1 seconds=$2 work=$3 mode=$4
shift 4
[ "$mode" = fresh ] && rm -rf "$work/corpus"
mkdir -p "$work/corpus"
seeds=()
for s in "$@"; do
  if [ -d "$s" ]; then seeds+=("$s"); elif [ -f "$s" ]; then cp "$s" "$work/corpus/"; fi
done
cd "$work"
exec "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1536 -print_final_stats=1 \
  -artifact_prefix="$work/" corpus "${seeds[@]}"
