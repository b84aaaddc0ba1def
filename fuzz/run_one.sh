#!/usr/bin/env bash
# fuzz/run_one.sh TARGET SECONDS WORKDIR [SEED_DIR...]: runs one libFuzzer target for SECONDS
# on a corpus kept in WORKDIR/corpus, seeded from the seed folders that exist. A crash leaves
# its input in WORKDIR (crash-*, leak-*, timeout-*, oom-*) and fails the run.
set -euo pipefail
target=$1 seconds=$2 work=$3
shift 3
mkdir -p "$work/corpus"
seeds=()
for d in "$@"; do [ -d "$d" ] && seeds+=("$d"); done
cd "$work"
exec "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1536 -print_final_stats=1 \
  -artifact_prefix="$work/" corpus "${seeds[@]}"
