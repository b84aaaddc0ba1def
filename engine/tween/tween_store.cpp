#include "engine/tween/tween_store.h"

#include <type_traits>

namespace fl {

namespace {

template <class R>
void releaseAll(StableArray<R>& records) {
  for (size_t i = 0; i < records.size(); ++i)
    if (!records[i].moved) tween_slots::release(records[i].slot);
}

/// The settings and progress of a record, as a state of a sequence keeps them.
void copyCommon(TweenCommon& s, const TweenRecord& r) {
  s.duration = r.duration;
  s.delay = r.delay;
  s.loops = r.loops;
  s.loopType = r.loopType;
  s.ease = r.ease;
  s.hasTarget = r.target != nullptr;
  if (!r.lostTarget()) s.target = r.target;  // a lost target stays lost
  s.delayLeft = r.delayLeft;
  s.loopTime = r.loopTime;
  s.loopIndex = r.loopIndex;
  s.started = r.started;
  s.finished = r.finished;
  s.paused = r.paused;
}

template <class R>
R& add(StableArray<R>& records, TweenStore* store, TweenPlace place) {
  auto index = static_cast<uint32_t>(records.size());
  R& r = records.push();
  r.reset();
  r.slot = tween_slots::acquire();
  tween_slots::bindRecord(r.slot, store, place, index);
  return r;
}

}  // namespace

TweenStore::TweenStore() : retiredSeen_(objects::retiredCount()) {}

TweenStore::~TweenStore() {
  releaseAll(nodes_.records);
  releaseAll(numbers_.records);
}

NodeRecord& TweenStore::addNode() {
  return add(nodes_.records, this, TweenPlace::Node);
}

NumberRecord& TweenStore::addNumber(std::function<float()>&& get) {
  NumberRecord& r = add(numbers_.records, this, TweenPlace::Number);
  if (get) {
    r.get = getters_.take();
    *r.get = std::move(get);
  }
  return r;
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
  if (!r.moved) tween_slots::release(r.slot);
  r.slot = 0;
  if (r.cb) callbacks_.give(r.cb);
  r.cb = nullptr;
  if constexpr (std::is_same_v<R, NumberRecord>) {
    if (r.get) getters_.give(r.get);
    r.get = nullptr;
    r.set = nullptr;
  }
}

template <class R>
void TweenStore::update(Kind<R>& kind, R& r, float dt) {
  if (objects::retiredCount() != retiredSeen_) {
    checkTargets();
    if (r.dead) return;
  }
  if (r.cb && r.cb->guard && !r.cb->guard()) {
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
void TweenStore::step(Kind<R>& kind, size_t count, float dt) {
  constexpr float eps = static_cast<float>(kTweenTimeEpsilon);
  kind.records.forEach(count, [this, &kind, dt](R& r) {
    if (r.dead || r.paused) return;
    // A started tween without callbacks inside its current loop, whose target (if any) is as
    // alive as at the last check: the clock and the value, nothing else.
    if (r.started && !r.cb && objects::retiredCount() == retiredSeen_ &&
        dt + eps < r.duration - r.loopTime) {
      r.loopTime += dt;
      r.render(r.progress(), r.loopIndex);
      return;
    }
    update(kind, r, dt);
  });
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
      [this, place](R& r, uint32_t index) { tween_slots::bindRecord(r.slot, this, place, index); });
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
      if (r.dead || (target && (r.target != target || r.lostTarget()))) continue;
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
  if (!r.cb) r.cb = callbacks_.take();
  return *r.cb;
}

std::shared_ptr<TweenState> TweenStore::detach(TweenPlace place, uint32_t index) {
  sweepDue_ = true;
  auto hand = [this](TweenRecord& r, auto state) {
    copyCommon(*state, r);
    if (r.cb) {
      state->cb = std::move(*r.cb);
      callbacks_.give(r.cb);
      r.cb = nullptr;
    }
    r.moved = true;
    r.dead = true;
    return state;
  };
  if (place == TweenPlace::Node) {
    NodeRecord& r = nodes_.records[index];
    auto state = std::make_shared<NodeTween>(r.slot);
    state->motion = r.motion;
    return hand(r, std::move(state));
  }
  NumberRecord& r = numbers_.records[index];
  auto state = std::make_shared<NumberTween>(r.slot);
  state->motion.set = std::move(r.set);
  state->motion.from = r.from;
  state->motion.end = r.end;
  if (r.get) {
    state->motion.get = std::move(*r.get);
    getters_.give(r.get);
    r.get = nullptr;
  }
  return hand(r, std::move(state));
}

}  // namespace fl
