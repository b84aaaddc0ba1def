#pragma once
// How tweens loop and turn (shared by the tween handles and the tween module's records).
#include <cstdint>

namespace fl {

/// How a loop after the first one plays.
enum class LoopType : uint8_t {
  Restart,     ///< from the start value to the end value again
  Yoyo,        ///< every second loop goes back from the end to the start
  Incremental  ///< each loop carries on from where the last ended, by the same change
};

/// How a rotation reaches its target angles.
enum class RotateMode : uint8_t {
  Shortest,  ///< by the shortest way per axis: 350 to 10 turns +20; never beyond 360
  FullTurn   ///< from the current angles (in [0, 360)) to the given ones as numbers: 0 to 360 is
             ///< one full turn, 0 to -720 two turns the negative way
};

}  // namespace fl
