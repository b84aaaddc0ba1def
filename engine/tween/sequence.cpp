/*
 * Plays a list of timed tweens and callbacks as one tween. Building adds each item at the current
 * end, which keeps the list sorted by start time, and is refused once the sequence has started or
 * joined another. On an update, advance() spends the time step pass by pass: runPass() moves the
 * items up to a position and resetPass() rewinds them for the next loop. Callbacks run in the
 * middle of this, so gone() is asked again after them.
 */
#include "engine/tween/sequence.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/tween/sequence_state.h"
#include "engine/tween/tween_store.h"
#include "engine/tween/tween_system.h"

namespace fl {

// --- state ------------------------------------------------------------------------------

SequenceState::~SequenceState() {
  // A child can outlive the sequence through another shared pointer. Its parent link is a plain
  // pointer that would dangle, so it is cleared.
  for (auto& item : items)
    if (item.tween) {
      item.tween->parent = nullptr;
      item.tween->dead = true;
    }
}

bool SequenceState::lostTarget() const {
  if (TweenState::lostTarget()) return true;
  for (auto& item : items)
    if (item.tween && item.tween->lostTarget()) return true;
  return false;
}

void SequenceState::runPass(double position) {
  for (auto& item : items) {
    if (item.done) continue;
    // Items are sorted by start time, so the later ones are not due either.
    if (item.start > position + kTweenTimeEpsilon) break;
    if (item.callback) {
      // Set before the call, so the callback counts as run for this pass whatever it does.
      item.done = true;
      item.callback();
      if (gone()) return;
      continue;
    }
    // Feeds the tween only what it has not had yet. With start 2, span 1 and fed 0.2, position 2.5
    // gives local 0.5 and step 0.3; position 5 clamps local to 1, so the tween never gets more
    // than its span.
    double local = std::clamp(position - item.start, 0.0, item.tween->span());
    double step = local - item.fed;
    item.fed = local;
    item.tween->update(step);
    if (gone()) return;
    if (item.tween->finished) item.done = true;
  }
}

void SequenceState::resetPass() {
  loopTime = 0;
  for (auto& item : items) {
    item.done = false;
    item.fed = 0;
    if (item.tween) item.tween->resetForReplay();
  }
}

void SequenceState::resetForReplay() {
  TweenState::resetForReplay();
  resetPass();
}

void SequenceState::advance(double dt) {
  int64_t crossed = 0;
  bool done = false;
  double rest = dt;
  for (;;) {
    double room = duration - loopTime;
    // A step that ends within the epsilon of the pass's end counts as reaching it. With duration
    // 2, loopTime 1.5, endless loops and dt 3, the loop finishes two passes and leaves loopTime at
    // 0.5.
    if (rest + kTweenTimeEpsilon < room) {
      loopTime += rest;
      runPass(loopTime);
      break;
    }
    runPass(duration);
    if (gone()) return;
    rest = std::max(0.0, rest - room);
    ++loopIndex;
    ++crossed;
    if (loops > 0 && loopIndex >= loops) {
      done = true;
      loopTime = duration;
      break;
    }
    // Not reached after the last pass, whose items keep their end state. A finite sequence without
    // length does not stop at the break below: with 3 loops it plays all three passes in this
    // update.
    resetPass();
    // On the boundary the next pass waits for the next update: the end state stays visible,
    // and an endless instant sequence plays one pass an update.
    if (rest <= kTweenTimeEpsilon && (duration > kTweenTimeEpsilon || loops < 0)) break;
  }
  if (gone()) return;
  tween_steps::reportAdvance(*this, crossed, done);
}

void SequenceState::jumpToEnd() {
  started = true;
  delayLeft = 0;
  runPass(duration);
  loopTime = duration;
}

// --- handle -----------------------------------------------------------------------------

Sequence Sequence::create() {
  TweenSystem* system = TweenSystem::current();
  if (!system) {
    log::error("Sequence not created: there is no world to run it.");
    return {};
  }
  auto state = std::make_shared<SequenceState>();
  system->add(state);
  return Sequence(state->slot);
}

namespace {

/// The sequence state behind a handle, when it may still be built.
SequenceState* editable(const TweenWhere& s, const char* what) {
  // A handle whose sequence is gone or dead is ignored silently; only a late build call is logged.
  if (s.place != TweenPlace::State) return nullptr;
  auto* seq = static_cast<SequenceState*>(s.state);
  if (seq->dead) return nullptr;
  if (seq->started || seq->parent) {
    log::error(std::string("Sequence: ") + what +
               " skipped: a sequence can only be built before it starts.");
    return nullptr;
  }
  return seq;
}

}  // namespace

Sequence& Sequence::append(const TweenHandle& tween) {
  SequenceState* seq = editable(find(), "append");
  if (!seq) return *this;
  TweenWhere found = tween.find();
  TweenState* state = found.place == TweenPlace::State ? found.state : nullptr;
  // The tween's end, start and loops, from its state or its store record.
  bool dead = true, started = false;
  int loops = 1;
  auto read = [&](auto& c) {
    dead = c.dead;
    started = c.started;
    if (!dead) loops = loopsOf(c);
  };
  if (state)
    read(*state);
  else if (found)
    read(found.store->record(found.place, found.index));
  if (dead) {
    log::error("Sequence: append skipped: the tween has ended or was never created.");
    return *this;
  }
  if ((state && state->parent) || started) {
    log::error("Sequence: append skipped: the tween already plays (alone or in a sequence).");
    return *this;
  }
  // Must come before the parent link is set: a sequence that is its own parent would make walks up
  // the chain, like this one, endless.
  for (TweenState* p = seq; p; p = p->parent) {
    if (p == state) {
      log::error("Sequence: append skipped: a sequence cannot contain itself.");
      return *this;
    }
  }
  if (loops < 0) {
    log::error("Sequence: append skipped: a tween with endless loops never ends a step.");
    return *this;
  }
  // A plain tween leaves the store and is driven by the sequence from now on.
  std::shared_ptr<TweenState> child =
      state ? state->shared_from_this() : found.store->detach(found.place, found.index);
  child->parent = seq;
  // Only the first child that has a target sets it; a target the sequence already has is kept.
  if (!seq->hasTarget && child->hasTarget) {
    seq->hasTarget = true;
    seq->target = child->target;
  }
  // Each item starts where the timeline ends so far: a 1 s tween, a 0.5 s interval and a 2 s tween
  // start the tweens at 0 and 1.5 and give a duration of 3.5.
  double start = seq->duration;
  seq->items.push_back({start, child, nullptr});
  seq->duration = start + child->span();
  return *this;
}

Sequence& Sequence::appendInterval(float seconds) {
  SequenceState* seq = editable(find(), "appendInterval");
  if (!seq) return *this;
  if (!(seconds >= 0) || std::isinf(seconds)) {
    log::error("Sequence: appendInterval skipped: seconds must be a finite number >= 0.");
    return *this;
  }
  seq->duration += seconds;
  return *this;
}

Sequence& Sequence::appendCallback(std::function<void()> fn) {
  SequenceState* seq = editable(find(), "appendCallback");
  if (!seq || !fn) return *this;
  // A callback takes no time. It shares its start with the tween appended next, but stands before
  // it in the list and so runs first.
  seq->items.push_back({seq->duration, nullptr, std::move(fn)});
  return *this;
}

Sequence& Sequence::setLoops(int count) {
  // Does not use editable(), so the count may also change while the sequence plays; advance()
  // compares it at the end of each pass.
  TweenWhere self = find();
  if (self.place != TweenPlace::State || self.state->dead) return *this;
  if (self.state->parent) {
    log::error("Sequence: setLoops skipped: the sequence was appended to another one.");
    return *this;
  }
  auto* seq = static_cast<SequenceState*>(self.state);
  seq->loops = count < 0 ? -1 : std::max(count, 1);
  return *this;
}

}  // namespace fl
