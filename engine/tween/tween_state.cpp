#include "engine/tween/tween_state.h"

#include <algorithm>
#include <cmath>

namespace fl {

void TweenState::call(std::function<void()>& slot) {
  if (!slot) return;
  std::function<void()> fn = std::move(slot);
  slot = nullptr;
  fn();
  if (!slot) slot = std::move(fn);
}

void TweenState::update(double dt) {
  if (gone()) return;
  if (lostTarget() || (guard && !guard())) {
    root()->dead = true;  // ends with its target (or its guard), no completion
    return;
  }
  if (!(dt > 0)) dt = 0;
  if (delayLeft > 0) {
    if (dt + kTweenTimeEpsilon < delayLeft) {
      delayLeft -= dt;
      return;
    }
    dt = std::max(0.0, dt - delayLeft);
    delayLeft = 0;
  }
  if (!started) {
    started = true;
    begin();
  }
  advance(dt);
}

void TweenState::advance(double dt) {
  int64_t crossed = 0;
  double room = duration - loopTime;
  if (dt + kTweenTimeEpsilon < room) {
    loopTime += dt;
  } else {
    double rest = std::max(0.0, dt - room);
    int64_t more = 0;
    if (duration > kTweenTimeEpsilon) {
      double whole = std::floor((rest + kTweenTimeEpsilon) / duration);
      more = static_cast<int64_t>(std::min(whole, 1e9));
      rest = std::max(0.0, rest - static_cast<double>(more) * duration);
    } else if (loops > 0) {
      more = loops - loopIndex - 1;  // instant loops all end in one update
    }
    if (loops > 0) more = std::min<int64_t>(more, loops - loopIndex - 1);
    crossed = 1 + more;
    loopIndex += crossed;
    loopTime = (duration > kTweenTimeEpsilon && !(loops > 0 && loopIndex >= loops)) ? rest : 0;
  }
  bool done = loops > 0 && loopIndex >= loops;
  if (crossed > 0 && loopTime <= 0)
    render(1, loopIndex - 1);  // on a loop boundary: the end of the loop just finished
  else
    render(static_cast<float>(loopTime / duration), loopIndex);
  reportAdvance(crossed, done);
}

void TweenState::reportAdvance(int64_t crossed, bool done) {
  call(onUpdate);
  if (gone()) return;
  for (int64_t i = 0; i < crossed; ++i) {
    call(onStepComplete);
    if (gone()) return;
  }
  if (done) finish();
}

void TweenState::finish() {
  finished = true;
  if (!parent) dead = true;
  call(onComplete);
}

void TweenState::jumpToEnd() {
  if (!started) {
    started = true;
    delayLeft = 0;
    begin();
  }
  render(1, loops > 0 ? loops - 1 : loopIndex);
}

void TweenState::kill(bool complete) {
  TweenState* r = root();
  if (r != this) {
    r->kill(complete);
    return;
  }
  if (dead) return;
  if (!complete || lostTarget()) {
    dead = true;
    return;
  }
  jumpToEnd();
  if (dead) return;  // a callback of a sequence step ended it
  finish();
}

void TweenState::resetForReplay() {
  loopTime = 0;
  loopIndex = 0;
  finished = false;
  delayLeft = delay;
}

}  // namespace fl
