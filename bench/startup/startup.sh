#!/usr/bin/env bash
# bench/startup/startup.sh [BUILD_DIR] [RUNS]: times whole processes in turn on one Xvfb display,
# RUNS times each (default 10): the bare SDL2 window (the floor) and the game to its first
# presented menu frame (--frames 1 --kit off). Prints the median time from the start of the
# process to its first present (each prints the wall clock right after it), the median wall time
# of the whole process (its closing down included) and the peak resident memory of each, and
# the game's ratios to the floor.
set -euo pipefail
build=${1:-build-rel}
runs=${2:-10}
bare=$build/bench/startup/bare_window
game=$build/app/flushline
for f in "$bare" "$game"; do [ -x "$f" ] || { echo "startup.sh: $f is missing (build it first)" >&2; exit 2; }; done

display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
export DISPLAY=$display
data=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$data"' EXIT

# One run: "seconds kilobytes seconds-to-present" of the command (wall times to the microsecond,
# peak resident set); the command prints "... presented at US" or "... reported at US".
measure() {
  local t0 t1 kb at
  t0=$EPOCHREALTIME
  /usr/bin/time -o "$data/rss" -f "%M" "$@" >"$data/out" 2>/dev/null || true
  t1=$EPOCHREALTIME
  kb=$(tail -1 "$data/rss")
  at=$(sed -n 's/.*\(presented\|reported\) at \([0-9]*\)$/\2/p' "$data/out" | head -1)
  awk -v a="$t0" -v b="$t1" -v k="$kb" -v p="${at:-0}" \
    'BEGIN { printf "%.6f %s %.6f\n", b - a, k, (p > 0 ? p / 1e6 - a : b - a) }'
}
median() { sort -n | awk '{a[NR]=$1} END {if (NR%2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}'; }

: >"$data/bare"; : >"$data/game"
for _ in $(seq "$runs"); do
  measure "$bare" >>"$data/bare"
  measure "$game" --frames 1 --kit off --trace-startup --data-dir "$data/settings" >>"$data/game"
done
bt=$(cut -d' ' -f1 "$data/bare" | median); bm=$(cut -d' ' -f2 "$data/bare" | median)
gt=$(cut -d' ' -f1 "$data/game" | median); gm=$(cut -d' ' -f2 "$data/game" | median)
bp=$(cut -d' ' -f3 "$data/bare" | median); gp=$(cut -d' ' -f3 "$data/game" | median)
awk -v bt="$bt" -v bm="$bm" -v gt="$gt" -v gm="$gm" -v bp="$bp" -v gp="$gp" -v n="$runs" 'BEGIN {
  printf "RESULT startup runs=%d bare_present_s=%.3f game_present_s=%.3f present_ratio=%.2f", n, bp, gp, gp / bp
  printf " bare_s=%.3f game_s=%.3f ratio=%.2f bare_mib=%.1f game_mib=%.1f\n",
    bt, gt, gt / bt, bm / 1024, gm / 1024 }'
