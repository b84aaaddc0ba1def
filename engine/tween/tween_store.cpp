#include "engine/tween/tween_store.h"

#include <type_traits>

namespace fl {

static_assert(sizeof(NumberRecord) == 64);

namespace {

template <class R>
void releaseAll(StableArray<R>& records) {
  for (size_t i = 0; i < records.size(); ++i)
    if (!records[i].moved && records[i].cold) tween_slots::release(records[i].cold->slot);
}

/// The settings and progress of a record, as a state of a sequence keeps them.
void copyCommon(TweenCommon& s, const TweenRecord& r) {
  s.duration = r.duration;
  s.delay = r.cold->delay;
  s.loops = r.cold->loops;
  s.loopType = r.loopType;
  s.ease = r.ease;
  s.hasTarget = r.hasTarget;
  if (r.hasTarget && !r.lostTarget()) s.target = r.cold->target;  // a lost target stays lost
  s.delayLeft = r.cold->delayLeft;
  s.loopTime = r.loopTime;
  s.loopIndex = r.loopIndex;
  s.started = r.started;
  s.finished = r.finished;
  s.paused = r.paused;
}

template <class R>
R& add(StableArray<R>& records, TweenCold* cold, TweenStore* store, TweenPlace place) {
  auto index = static_cast<uint32_t>(records.size());
  R& r = records.push();
  r.resetClock(cold);
  cold->slot = tween_slots::acquire();
  tween_slots::bindRecord(cold->slot, store, place, index);
  return r;
}

}  // namespace

TweenStore::TweenStore() : retiredSeen_(objects::retiredCount()) {}

TweenStore::~TweenStore() {
  releaseAll(nodes_.records);
  releaseAll(numbers_.records);
}

NodeRecord& TweenStore::addNode() {
  NodeRecord& r = add(nodes_.records, colds_.take(), this, TweenPlace::Node);
  r.node = nullptr;
  r.motion = NodeTweenMotion{};
  return r;
}

NumberRecord& TweenStore::addNumber() {
  return add(numbers_.records, colds_.take(), this, TweenPlace::Number);
}

void TweenStore::checkTargets() {
  retiredSeen_ = objects::retiredCount();
  auto each = [this](auto& records) {
    records.forEach(records.size(), [this](TweenRecord& r) {
      // Paused ones too: once played they take the quick step, which trusts the target.
      if (r.dead || !r.lostTarget()) return;
      r.dead = true;  // ends with its target, no completion
      sweepDue_ = true;
    });
  };
  each(nodes_.records);
  each(numbers_.records);
}

template <class R>
void TweenStore::clear(R& r) {
  if (r.cleared) return;
  r.cleared = true;
  TweenCold* cold = r.cold;
  if (!r.moved) tween_slots::release(cold->slot);
  if (cold->cb) callbacks_.give(cold->cb);
  r.hasCallbacks = r.hasTarget = false;
  colds_.give(cold);
  r.cold = nullptr;
  if constexpr (std::is_same_v<R, NumberRecord>) r.set = nullptr;
}

template <class R>
void TweenStore::update(Kind<R>& kind, R& r, float dt) {
  if (objects::retiredCount() != retiredSeen_) {
    checkTargets();
    if (r.dead) return;
  }
  TweenCallbacks* cb = r.callbacks();
  if (cb && cb->guard && !cb->guard()) {
    r.dead = true;  // its guard ends it, no completion
  } else {
    if (tween_steps::waitAndStart(r, dt)) tween_steps::advance(r, dt);
    if (!r.dead) return;
  }
  // Ended in its own update, whose callbacks are done: let go of it while it is at hand.
  if (!r.cleared) {
    clear(r);
    ++kind.cleared;
  }
}

template <class R>
void TweenStore::start(Kind<R>& kind, R& r, float dt) {
  constexpr float eps = static_cast<float>(kTweenTimeEpsilon);
  r.started = true;
  r.begin();
  if (dt + eps < r.duration) {
    r.loopTime = dt;
    r.render(r.progress(), 0);
    return;
  }
  if (r.cold->loops != 1) {
    tween_steps::advance(r, dt);
    if (!r.dead) return;
  } else {
    r.loopIndex = 1;
    r.loopTime = 0;
    r.render(1, 0);
    r.finished = true;
    r.dead = true;
  }
  if (!r.cleared) {
    clear(r);
    ++kind.cleared;
  }
}

template <class R>
void TweenStore::stepOne(Kind<R>& kind, R& r, float dt) {
  constexpr float eps = static_cast<float>(kTweenTimeEpsilon);
  if (r.dead | r.paused) return;
  // Without callbacks, and with the target (if any) as alive as at the last check: inside the
  // current loop only the clock and the value move, and a first update without a delay needs
  // no more than the start.
  if (!r.hasCallbacks && objects::retiredCount() == retiredSeen_) {
    if (r.started) {
      if (dt + eps < r.duration - r.loopTime) {
        r.loopTime += dt;
        r.renderInside();
        return;
      }
    } else if (!(r.cold->delayLeft > 0)) {
      start(kind, r, dt);
      return;
    }
  }
  update(kind, r, dt);
}

template <class R>
void TweenStore::step(Kind<R>& kind, size_t count, float dt) {
  kind.records.forEach(count, [this, &kind, dt](R& r) { stepOne(kind, r, dt); });
}

void TweenStore::step(float dt) {
  if (!(dt > 0)) dt = 0;
  size_t nodes = nodes_.records.size(), numbers = numbers_.records.size();
  step(nodes_, nodes, dt);
  step(numbers_, numbers, dt);
}

template <class R>
void TweenStore::sweep(Kind<R>& kind, TweenPlace place) {
  size_t cleared = kind.cleared;
  kind.cleared = 0;
  if (!sweepDue_ && cleared == 0) return;
  if (!sweepDue_ && cleared == kind.records.size()) {
    kind.records.clear();  // every record ended in its update and was let go then
    return;
  }
  kind.records.compact(
      [this](R& r) {
        if (!r.dead) return true;
        clear(r);
        return false;
      },
      [this, place](R& r, uint32_t index) {
        if (!r.moved) tween_slots::bindRecord(r.cold->slot, this, place, index);
      });
}

void TweenStore::sweep() {
  sweep(nodes_, TweenPlace::Node);
  sweep(numbers_, TweenPlace::Number);
  sweepDue_ = false;
}

template <class R>
void TweenStore::kill(R& r, bool complete) {
  if (r.dead) return;
  sweepDue_ = true;
  if (!complete || r.lostTarget()) {
    r.dead = true;
    return;
  }
  tween_steps::jumpToEnd(r);
  tween_steps::finish(r);
}

void TweenStore::kill(TweenPlace place, uint32_t index, bool complete) {
  if (place == TweenPlace::Node)
    kill(nodes_.records[index], complete);
  else
    kill(numbers_.records[index], complete);
}

int TweenStore::killAll(Node* target, bool complete) {
  int killed = 0;
  auto each = [&](auto& records) {
    size_t count = records.size();
    for (size_t i = 0; i < count; ++i) {
      auto& r = records[i];
      if (r.dead || (target && (!r.hasTarget || r.cold->target != target || r.lostTarget())))
        continue;
      kill(r, complete);
      ++killed;
    }
  };
  each(nodes_.records);
  each(numbers_.records);
  return killed;
}

size_t TweenStore::activeCount() const {
  size_t n = 0;
  auto each = [&n](const auto& records) {
    for (size_t i = 0; i < records.size(); ++i) n += !records[i].dead && !records[i].lostTarget();
  };
  each(nodes_.records);
  each(numbers_.records);
  return n;
}

TweenRecord& TweenStore::record(TweenPlace place, uint32_t index) {
  if (place == TweenPlace::Node) return nodes_.records[index];
  return numbers_.records[index];
}

TweenCallbacks& TweenStore::callbacks(TweenPlace place, uint32_t index) {
  TweenRecord& r = record(place, index);
  if (!r.hasCallbacks) {
    r.cold->cb = callbacks_.take();
    r.hasCallbacks = true;
  }
  return *r.cold->cb;
}

std::shared_ptr<TweenState> TweenStore::detach(TweenPlace place, uint32_t index) {
  sweepDue_ = true;
  auto hand = [this](TweenRecord& r, auto state) {
    copyCommon(*state, r);
    if (r.hasCallbacks) {
      state->cb = std::move(*r.cold->cb);
      callbacks_.give(r.cold->cb);
      r.cold->cb = nullptr;
      r.hasCallbacks = false;
    }
    r.moved = true;
    r.dead = true;
    return state;
  };
  if (place == TweenPlace::Node) {
    NodeRecord& r = nodes_.records[index];
    auto state = std::make_shared<NodeTween>(r.cold->slot);
    state->motion = r.motion;
    return hand(r, std::move(state));
  }
  NumberRecord& r = numbers_.records[index];
  auto state = std::make_shared<NumberTween>(r.cold->slot);
  state->motion.set = std::move(r.set);
  state->motion.from = r.from;
  state->motion.end = r.end;
  state->motion.get = std::move(r.cold->get);
  return hand(r, std::move(state));
}

}  // namespace fl
