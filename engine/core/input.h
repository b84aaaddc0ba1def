#pragma once
// Pointer input for the current frame: the primary mouse button or the first touch.
// The window backend or a headless script writes it at the input stage of every frame.
#include "engine/core/math.h"

namespace fl {

struct PointerState {
  bool pressedThisFrame = false;
  bool held = false;
  bool releasedThisFrame = false;
  /// Pixels, origin at the bottom left of the screen.
  Vec2 screenPosition;
};

}  // namespace fl
