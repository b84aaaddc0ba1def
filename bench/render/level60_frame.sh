#!/usr/bin/env bash
# The window frame of the busiest draw-path level (60) in a 540x960 window against the peers'
# frame (the raw Box2D + SDL2 side of bench/peer_scene), in one run and by the same measure:
# processor time of the whole process a frame, every thread of it (the GL rasteriser's too).
#
# Ours: two runs of the game that press "play" on level 60 and play it; the first stops 120
# frames after the press (the level's pictures decoded and their textures made), the second
# plays 600 frames more; their difference over 600 is a steady frame of the level. The peer:
# one round of bench/peer_scene, its raw side's cpu_ms, run as the peers run it (frames back to
# back) and held to 60 frames a second as the game's window holds its own (--paced: a frame
# after a wait costs more, its threads woken and caches cold); "paced" compares the same loop.
# Rounds run in turn, so both sides see the same machine load; medians over the rounds, and
# the median of the per-round ratios.
#
#   bench/render/level60_frame.sh [BUILD_DIR] [ROUNDS]     (DISPLAY set: Xvfb 1280x1024x24)
#
# RENDERER=gl|surface runs the game with --renderer of that name (default auto: on a machine
# without a graphics device our own rasteriser draws the window, the peer's frame is llvmpipe's).
#
# Prints a line a round, then
#   RESULT level60_frame cpu_ms=...
#   RESULT peer_frame_raw cpu_ms=... frame_ms=... paced_cpu_ms=...
#   RESULT level60_ratio cpu=... paced_cpu=...
set -euo pipefail
b=$(realpath "${1:-build-rel}")
rounds=${2:-5}
: "${DISPLAY:?set DISPLAY to an X server (Xvfb -screen 0 1280x1024x24)}"
game=$b/app/flushline
peer=$b/bench/peer_scene/peer_scene
for p in "$game" "$peer"; do
  [ -x "$p" ] || { echo "level60_frame: $p is missing (build it first)" >&2; exit 2; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
script() {  # script FILE QUIT_FRAME
  printf '{"events": [{"frame": 31, "press": "btnStartGamePvP"}, {"frame": %d, "quit": true}]}' \
    "$2" >"$1"
}
script "$tmp/settle.json" 151
script "$tmp/play.json" 751
cpu() {  # processor seconds (user + system) of one whole run of the game
  rm -rf "$tmp/data"
  /usr/bin/time -f "%U %S" -o "$tmp/time" "$game" --renderer "${RENDERER:-auto}" --kit off --screen 540x960 \
    --set curPvPLev=int:60 --set hasSignDays=int:7 --data-dir "$tmp/data" --script "$1" \
    >/dev/null 2>&1
  awk '{print $1 + $2}' "$tmp/time"
}
median() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
: >"$tmp/ours"
: >"$tmp/peer"
: >"$tmp/peer_wall"
: >"$tmp/ratio"
: >"$tmp/peer_paced"
: >"$tmp/ratio_paced"
for r in $(seq "$rounds"); do
  settle=$(cpu "$tmp/settle.json")
  play=$(cpu "$tmp/play.json")
  ours=$(awk -v a="$settle" -v p="$play" 'BEGIN {printf "%.3f", (p - a) * 1000 / 600}')
  raw=$("$peer" --rounds 1 | grep "RESULT peer_scene_raw ")
  peer_cpu=$(sed -n 's/.*cpu_ms=\([0-9.]*\).*/\1/p' <<<"$raw")
  peer_wall=$(sed -n 's/.*frame_ms=\([0-9.]*\).*/\1/p' <<<"$raw")
  paced=$("$peer" --rounds 1 --paced | grep "RESULT peer_scene_raw ")
  peer_paced=$(sed -n 's/.*cpu_ms=\([0-9.]*\).*/\1/p' <<<"$paced")
  ratio=$(awk -v o="$ours" -v p="$peer_cpu" 'BEGIN {printf "%.2f", (p > 0) ? o / p : 0}')
  ratio_paced=$(awk -v o="$ours" -v p="$peer_paced" 'BEGIN {printf "%.2f", (p > 0) ? o / p : 0}')
  echo "round $r: level 60 cpu_ms=$ours; peer raw cpu_ms=$peer_cpu (frame_ms=$peer_wall)," \
    "paced $peer_paced; ratio $ratio, paced $ratio_paced"
  echo "$peer_paced" >>"$tmp/peer_paced"
  echo "$ratio_paced" >>"$tmp/ratio_paced"
  echo "$ours" >>"$tmp/ours"
  echo "$peer_cpu" >>"$tmp/peer"
  echo "$peer_wall" >>"$tmp/peer_wall"
  echo "$ratio" >>"$tmp/ratio"
done
echo "RESULT level60_frame cpu_ms=$(median <"$tmp/ours")"
echo "RESULT peer_frame_raw cpu_ms=$(median <"$tmp/peer") frame_ms=$(median <"$tmp/peer_wall")" \
  "paced_cpu_ms=$(median <"$tmp/peer_paced")"
echo "RESULT level60_ratio cpu=$(median <"$tmp/ratio") paced_cpu=$(median <"$tmp/ratio_paced")"
