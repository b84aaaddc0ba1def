#pragma once
// The draw-path prover: plays one draw-path level headless, in this process, through the
// pointer as a finger would, and reports whether it is a puzzle:
//   - its hint lines win, also when each character's line is drawn at its own speed
//     (0.15 to 0.6 units a frame);
//   - straight lines from each character to a suitable toilet lose (teaching levels 1 to 3
//     excepted), and past level 20 so do lines with one bend;
//   - with its switches gone the hint loses (the doors block), and no switch or monster area
//     overlaps a character standing at its start;
//   - every moving hazard crosses a drawn path, the hint's or a naive one, while it moves (a
//     monster may instead stand in the way until the hint sends it off);
// with the measures of difficulty (see LevelReport).
#include "tools/levelprove/level_report.h"

namespace flushline::levelprove {

/// Proves shipped draw-path level `level` (the file number).
LevelReport ProveDrawPathLevel(int level);

}  // namespace flushline::levelprove
