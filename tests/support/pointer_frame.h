#pragma once
// Test support: one fixed frame of a world with its primary pointer at a screen point, pressed,
// released or neither; a press or a release lasts the one frame it is made in.
#include "engine/core/world.h"
#include "engine/time/frame_clock.h"

namespace fl::test {

inline void pointerFrame(World& world, Vec2 screen, bool pressed, bool released) {
  PointerState& p = world.pointer();
  p.screenPosition = screen;
  p.pressedThisFrame = pressed;
  p.releasedThisFrame = released;
  p.held = pressed || (p.held && !released);
  world.step(FrameClock::kFixedStep);
  p.pressedThisFrame = p.releasedThisFrame = false;
}

}  // namespace fl::test
