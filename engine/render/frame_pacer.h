#pragma once
// FramePacer: holds a loop to a steady frame rate (60 a second by default) whatever the
// display refreshes at. Call wait() once a frame, after presenting.
#include <chrono>

namespace fl {

class FramePacer {
 public:
  explicit FramePacer(double framesPerSecond = 60);
  /// Sleeps until the next frame is due. When the loop fell more than a frame behind, the
  /// schedule restarts from now instead of rushing frames to catch up.
  void wait();
  /// Seconds a frame should take.
  double frameSeconds() const { return period_.count(); }

 private:
  using Clock = std::chrono::steady_clock;
  std::chrono::duration<double> period_;
  Clock::time_point next_;
};

}  // namespace fl
