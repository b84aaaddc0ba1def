#pragma once
// The cut prover: plays one cut level headless through the pointer, and reports whether it is
// a puzzle:
//   - its hint swipes win, also shifted 0.15 units either way across and along, and started
//     at a few later frames;
//   - swipes through empty air lose;
//   - straight full-width swipes, horizontal at 40 heights and vertical at 40 positions, win at
//     no more than 4 of the 80 (teaching levels 1 to 3 excepted), with one cut spent so and the
//     rest in the air, and in multi-cut levels with every cut spent so;
//   - in multi-cut levels every hint cut is needed: leaving any of them out loses;
//   - every moving hazard (moving blocks, swings) comes near the character while it moves,
//     on the hint's way or on the character's walk with nothing cut (a note says whether the
//     hint played 5 s in, with no heed of them, still wins);
// with the measures of difficulty (see LevelReport). The level is booted once in this process;
// each attempt plays on in a forked copy of it, from the frame the presses start.
#include "tools/levelprove/level_report.h"

namespace flushline::levelprove {

/// Proves shipped cut level `level` (the file number).
LevelReport ProveCutLevel(int level);

}  // namespace flushline::levelprove
