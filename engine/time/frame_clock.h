#pragma once
// Frame time: scaled and unscaled delta time, total time, frame count, time scale.
#include <cstdint>

namespace fl {

struct FrameClock {
  /// Scaled seconds of the current frame (0 while the time scale is 0).
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  /// Scaled seconds since the world started.
  double time = 0;
  double unscaledTime = 0;
  /// Frames stepped so far; the first step is frame 1.
  uint64_t frameCount = 0;
  float timeScale = 1;
  /// Step used by headless runs.
  static constexpr float kFixedStep = 1.0f / 60.0f;
};

}  // namespace fl
