#pragma once
// PointerQueue: the pointer changes a window read (presses, moves, releases), handed to the
// world one per fixed step. A loop whose frames come at the browser's pace can read several
// changes in one animation frame (a loaded machine, a display faster than 60 Hz); applied a
// step each, every press, move and release is seen by its own step, in order, so the game
// plays a finger's samples the same however they were spread over frames.
#include <cstddef>
#include <deque>

#include "engine/core/input.h"

namespace fl {

struct PointerSample {
  enum class Kind { Press, Move, Release };
  Kind kind = Kind::Move;
  /// Pixels, origin at the bottom left of the screen.
  Vec2 at;
};

class PointerQueue {
 public:
  /// Samples waiting beyond this merge their neighbouring moves (the last position wins), so
  /// a queue fed faster than the steps take it never lags by more than a few steps. Presses
  /// and releases are never merged.
  static constexpr size_t kMaxWaiting = 8;

  void push(PointerSample sample);
  /// The writers a window reads its events into, named as PointerState's.
  void press(Vec2 at) { push({PointerSample::Kind::Press, at}); }
  void moveTo(Vec2 at) { push({PointerSample::Kind::Move, at}); }
  void release(Vec2 at) { push({PointerSample::Kind::Release, at}); }
  /// One step's input: starts the pointer's frame (PointerState::newFrame) and applies the
  /// oldest sample, if any. A step with nothing waiting keeps the held state and position.
  void applyNext(PointerState& pointer);
  /// Applies every waiting sample to the pointer's current frame, in order (a loop that reads
  /// its window once a frame and steps once).
  void drainInto(PointerState& pointer);
  size_t waiting() const { return samples_.size(); }
  /// Samples applied so far (merged ones count as applied).
  long applied() const { return applied_; }

 private:
  std::deque<PointerSample> samples_;
  long applied_ = 0;
};

}  // namespace fl
