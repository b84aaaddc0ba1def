/*
 * Updates, ends and rewinds sequences and their nested tweens; kills climb to the root, whose
 * `dead` stops the whole tree.
 */
#include "engine/tween/tween_state.h"

#include "engine/tween/tween_slots.h"

namespace fl {

TweenState::TweenState() : slot(tween_slots::acquire(this)) {}

TweenState::~TweenState() {
  tween_slots::release(slot);
}

void TweenState::update(double dt) {
  // prepare() shortens `dt` by the delay left: 0.5 with 0.2 left advances 0.3.
  if (tween_steps::prepare(*this, dt)) advance(dt);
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
  tween_steps::finish(*this);
}

// `started` stays set, so waitAndStart() skips begin() next pass.
void TweenState::resetForReplay() {
  loopTime = 0;
  loopIndex = 0;
  finished = false;
  delayLeft = delay;
}

}  // namespace fl
