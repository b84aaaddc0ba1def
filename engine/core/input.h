#pragma once
// Pointer input for the current frame: the primary mouse button or the first touch.
// The window backend or a headless script writes it at the input stage of every frame, through
// the writers below, so every source reports presses and releases alike.
#include "engine/core/math.h"

namespace fl {

struct PointerState {
  bool pressedThisFrame = false;
  bool held = false;
  bool releasedThisFrame = false;
  /// Pixels, origin at the bottom left of the screen.
  Vec2 screenPosition;

  /// The start of a frame's input: the last frame's press and release are over (held stays).
  void newFrame() { pressedThisFrame = releasedThisFrame = false; }
  /// Moves the pointer without pressing or lifting it.
  void moveTo(Vec2 at) { screenPosition = at; }
  /// Presses at `at`: pressed this frame and held from now on.
  void press(Vec2 at) {
    screenPosition = at;
    pressedThisFrame = held = true;
  }
  /// Lifts at `at`. Only a held pointer reports the release; a press and a release in one frame
  /// (a quick click) report both.
  void release(Vec2 at) {
    screenPosition = at;
    releasedThisFrame = releasedThisFrame || held;
    held = false;
  }
};

}  // namespace fl
