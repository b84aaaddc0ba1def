#pragma once
// Test and benchmark support: the one finger that plays a world. It steps frames at the fixed
// 1/60 s and writes the primary pointer through PointerState's writers, as the window and the
// headless script do: in screen pixels, or in world units through the main camera. A press or
// a release lasts the one frame it is made in. No test framework here, so benchmarks can use
// it too.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/time/frame_clock.h"

namespace fl::test {

class Finger {
 public:
  explicit Finger(World& world) : world_(world) {}

  /// Steps `frames` frames; presses and releases end with the frame they were made in.
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      world_.step(FrameClock::kFixedStep);
      world_.pointer().newFrame();
    }
  }
  /// One frame with the pointer at a screen point, pressed there, released there, both (a quick
  /// click) or neither (held or hovering as before).
  void frame(Vec2 screen, bool pressed, bool released) {
    PointerState& p = world_.pointer();
    p.moveTo(screen);
    if (pressed) p.press(screen);
    if (released) p.release(screen);
    step();
  }
  /// Presses and lifts at a screen point within one frame, as a quick mouse click reports it.
  void click(Vec2 screen) { frame(screen, true, true); }

  /// Puts the pointer over a world point (no frame passes).
  void moveTo(Vec2 at) {
    if (Camera* camera = Camera::main())
      world_.pointer().moveTo(camera->worldToScreen({at.x, at.y, 0}));
  }
  /// Presses at the world point `at` and steps one frame, keeping the finger down.
  void down(Vec2 at) {
    moveTo(at);
    world_.pointer().press(world_.pointer().screenPosition);
    step();
  }
  /// Lifts the finger where it is and steps one frame.
  void up() {
    world_.pointer().release(world_.pointer().screenPosition);
    step();
  }
  /// Down at `a`, straight to `b` in `moves` frames, up there (world units).
  void swipe(Vec2 a, Vec2 b, int moves) {
    down(a);
    for (int i = 1; i <= moves; ++i) {
      float t = float(i) / float(moves);
      moveTo({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
      step();
    }
    up();
  }
  /// Down on the first point, along the polyline with a sample about every `spacing` units,
  /// one sample a frame, up on the last point (world units).
  void trace(const std::vector<Vec2>& points, float spacing) {
    if (points.empty()) return;
    down(points[0]);
    for (size_t k = 1; k < points.size(); ++k) {
      Vec2 a = points[k - 1], b = points[k];
      int n = std::max(1, int(std::ceil(std::hypot(b.x - a.x, b.y - a.y) / spacing)));
      for (int i = 1; i <= n; ++i) {
        moveTo({a.x + (b.x - a.x) * i / n, a.y + (b.y - a.y) * i / n});
        step();
      }
    }
    up();
  }

 private:
  World& world_;
};

}  // namespace fl::test
