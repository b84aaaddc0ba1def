#pragma once
// VideoPause: while a rewarded video shows, the game's scaled time stands still, as on a phone
// where the video covers and pauses the app: routines, delayed calls, tweens, physics and
// skeleton animations wait, and the mode controllers and walking characters skip their frame
// steps (GameControl::TimeStandsStill). The kit's answer comes in unscaled time.
//
// Time stands still while any pause is held; the world's time scale returns to what it was
// when the last one is released, or destroyed unreleased (a video whose answer never comes).
#include <memory>

namespace flushline {

class VideoPause {
 public:
  /// Stops the game's scaled time until the returned pause is released or destroyed.
  static std::shared_ptr<VideoPause> begin();
  /// Lets time run again; later calls do nothing.
  void release();
  ~VideoPause();
  VideoPause(const VideoPause&) = delete;
  VideoPause& operator=(const VideoPause&) = delete;

 private:
  VideoPause() = default;
  bool released_ = false;
};

}  // namespace flushline
