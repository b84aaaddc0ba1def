#!/usr/bin/env bash
# fuzz/run.sh [--minutes N] [--only NAME]: builds the fuzz targets (build-fuzz, clang) and runs
# each of them for N minutes (default 10), all at once, on the corpora kept in
# build-fuzz/fuzz-long/<name>/corpus (each log in build-fuzz/fuzz-long/<name>.log). Crashing
# inputs are left in the work folder as crash-*, leak-*, timeout-* or oom-*; the script ends
# with the list of targets that found one.
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=10 only=""
while [ $# -gt 0 ]; do
  case "$1" in
    --minutes) minutes=$2; shift 2 ;;
    --only) only=$2; shift 2 ;;
    *) echo "usage: fuzz/run.sh [--minutes N] [--only NAME]" >&2; exit 2 ;;
  esac
done
scripts/build.sh build-fuzz -DFLUSHLINE_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++-14 --target fuzz_targets
cd build-fuzz
# The ctest entries know each target's command and seeds; only the duration changes.
ctest -L fuzz --show-only=json-v1 | python3 -c '
import json, os, subprocess, sys
seconds, only = str(int(float(sys.argv[1]) * 60)), sys.argv[2]
runs = []
for t in json.load(sys.stdin)["tests"]:
    name = t["name"][len("fuzz_"):]
    if only and name != only:
        continue
    cmd = list(t["command"])
    # run_one.sh TARGET SECONDS WORKDIR fresh SEEDS...: longer, on a corpus of its own kept
    cmd[2], cmd[3], cmd[4] = seconds, cmd[3].replace("/fuzz-work/", "/fuzz-long/"), "keep"
    os.makedirs(cmd[3], exist_ok=True)
    log = open(cmd[3] + ".log", "w")
    print("fuzzing", name, "for", seconds, "s; log in", log.name, flush=True)
    runs.append((name, subprocess.Popen(cmd, stdout=log, stderr=subprocess.STDOUT)))
failed = [name for name, p in runs if p.wait() != 0]
print("targets with findings:", " ".join(failed) if failed else "none")
sys.exit(1 if failed else 0)
' "$minutes" "$only"
