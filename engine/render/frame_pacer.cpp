/*
 * Paces a loop against a deadline that moves on by one period a call, so a late wake-up shortens
 * the next sleep instead of adding up.
 */
#include "engine/render/frame_pacer.h"

#include <thread>

namespace fl {

FramePacer::FramePacer(double framesPerSecond)
    : period_(1.0 / (framesPerSecond > 0 ? framesPerSecond : 60)), next_(Clock::now()) {}

void FramePacer::wait() {
  next_ += std::chrono::duration_cast<Clock::duration>(period_);
  auto now = Clock::now();
  if (next_ < now - std::chrono::duration_cast<Clock::duration>(period_)) {
    next_ = now;  // far behind: start again from now
    return;
  }
  std::this_thread::sleep_until(next_);
}

}  // namespace fl
