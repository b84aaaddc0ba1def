/*
 * Queues pointer samples in order and applies them to a PointerState, one per call or all at once,
 * folding neighbouring moves together when too many wait.
 */
#include "engine/core/pointer_queue.h"

namespace fl {

// With 8 samples waiting, a move that follows a move overwrites it, while a press or release is
// still appended, so the queue can grow past 8.
void PointerQueue::push(PointerSample sample) {
  if (samples_.size() >= kMaxWaiting && sample.kind == PointerSample::Kind::Move &&
      samples_.back().kind == PointerSample::Kind::Move) {
    samples_.back() = sample;
    ++applied_;
    return;
  }
  samples_.push_back(sample);
}

namespace {
void apply(const PointerSample& s, PointerState& pointer) {
  switch (s.kind) {
    case PointerSample::Kind::Press:
      pointer.press(s.at);
      break;
    case PointerSample::Kind::Move:
      pointer.moveTo(s.at);
      break;
    case PointerSample::Kind::Release:
      pointer.release(s.at);
      break;
  }
}
}  // namespace

void PointerQueue::applyNext(PointerState& pointer) {
  pointer.newFrame();
  if (samples_.empty()) return;
  apply(samples_.front(), pointer);
  samples_.pop_front();
  ++applied_;
}

void PointerQueue::drainInto(PointerState& pointer) {
  for (const PointerSample& s : samples_) apply(s, pointer);
  applied_ += static_cast<long>(samples_.size());
  samples_.clear();
}

}  // namespace fl
