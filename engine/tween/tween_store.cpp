#include "engine/tween/tween_store.h"

#include <type_traits>

namespace fl {

static_assert(sizeof(NumberRecord) == 64);

namespace {

/// The stores alive now, found by their numbers (there are few: one a world).
struct Registry {
  std::vector<TweenStore*> live;
  uint32_t last = 0;  ///< the last number given
};
Registry& registry() {
  static Registry* r = new Registry;  // outlives every static world and handle
  return *r;
}

/// The settings and progress of a record, as a state of a sequence keeps them.
void copyCommon(TweenCommon& s, const TweenRecord& r) {
  s.duration = r.duration;
  s.delay = r.cold ? r.cold->delay : 0;
  s.loops = loopsOf(r);
  s.loopType = r.loopType;
  s.ease = r.ease;
  s.hasTarget = r.hasTarget;
  if (r.hasTarget && !r.lostTarget()) s.target = r.cold->target;  // a lost target stays lost
  s.delayLeft = delayLeftOf(r);
  s.loopTime = r.loopTime;
  s.loopIndex = r.loopIndex;
  s.started = r.started;
  s.finished = r.finished;
  s.paused = r.paused;
}

}  // namespace

TweenStore::TweenStore() : number_(++registry().last), retiredSeen_(objects::retiredCount()) {
  registry().live.push_back(this);
}

TweenStore::~TweenStore() {
  std::erase(registry().live, this);
}

TweenStore* TweenStore::byNumber(uint32_t number) {
  for (TweenStore* s : registry().live)
    if (s->number_ == number) return s;
  return nullptr;
}

NodeRecord& TweenStore::addNode(Node* node, uint64_t& serial) {
  size_t i = nodes_.push();
  NodeRecord& r = nodes_.record(i);
  NodeAux& a = nodes_.aux(i);
  r.resetClock(colds_.take());
  r.motion = NodeTweenMotion{};
  r.setTarget(node);
  serial = a.serial = ++serial_;
  return r;
}

template <class R, class A>
TweenWhere TweenStore::locate(Kind<R, A>& kind, TweenPlace place, uint64_t serial) {
  size_t n = kind.size();
  size_t i = n;
  if (n > 0 && kind.aux(n - 1).serial == serial) {
    i = n - 1;  // the newest, as when settings are chained onto a factory
  } else {
    size_t lo = 0, hi = n;  // the records are in the order of their serials
    while (lo < hi) {
      size_t mid = lo + (hi - lo) / 2;
      if (kind.aux(mid).serial < serial)
        lo = mid + 1;
      else
        hi = mid;
    }
    if (lo < n && kind.aux(lo).serial == serial) i = lo;
  }
  if (i == n) return {};
  R& r = kind.record(i);
  if (r.moved || r.cleared) return {};
  return {place, static_cast<uint32_t>(i), this, nullptr};
}

TweenWhere TweenStore::locate(TweenPlace kind, uint64_t serial) {
  TweenWhere w =
      kind == TweenPlace::Node ? locate(nodes_, kind, serial) : locate(numbers_, kind, serial);
  if (w || moved_.empty()) return w;
  auto it = moved_.find(serial);
  if (it == moved_.end()) return {};
  TweenState* state = tween_slots::find(it->second.slot, it->second.generation);
  if (!state) return {};
  return {TweenPlace::State, 0, nullptr, state};
}

void TweenStore::pruneMoved() {
  std::erase_if(
      moved_, [](const auto& m) { return !tween_slots::find(m.second.slot, m.second.generation); });
  pruneAt_ = std::max<size_t>(16, 2 * moved_.size());
}

void TweenStore::checkTargets() {
  retiredSeen_ = objects::retiredCount();
  auto each = [this](auto& kind) {
    for (size_t i = 0; i < kind.size(); ++i) {
      TweenRecord& r = kind.record(i);
      // Paused ones too: once played they take the quick step, which trusts the target.
      if (r.dead || !r.lostTarget()) continue;
      r.dead = true;  // ends with its target, no completion
      sweepDue_ = true;
    }
  };
  each(nodes_);
  each(numbers_);
}

void TweenStore::giveCold(TweenRecord& r) {
  TweenCold* cold = r.cold;
  if (cold->cb) callbacks_.give(cold->cb);
  colds_.give(cold);
  r.cold = nullptr;
  r.hasCallbacks = r.hasTarget = r.hasCold = false;
}

template <class R, class A>
void TweenStore::clear(R& r, A& a) {
  if (r.cleared) return;
  r.cleared = true;
  if (r.hasCold) giveCold(r);
  // Plain functions have nothing to let go: they stay as bytes until the place is taken again
  // (and its functions given or forgotten), so an ended tween's update touches no more.
  if constexpr (std::is_same_v<R, NumberRecord>) {
    if (!r.plainFns) {
      r.set = nullptr;
      a.get = nullptr;
    }
  }
}

template <class R, class A>
void TweenStore::update(Kind<R, A>& kind, R& r, A& a, float dt) {
  if (objects::retiredCount() != retiredSeen_) {
    checkTargets();
    if (r.dead) return;
  }
  TweenCallbacks* cb = r.callbacks();
  if (cb && cb->guard && !cb->guard()) {
    r.dead = true;  // its guard ends it, no completion
  } else {
    bool started = r.started;
    if (tween_steps::waitAndStart(r, dt)) {
      if (!started) readStart(r, a);
      tween_steps::advance(r, dt);
    }
    if (!r.dead) return;
  }
  // Ended in its own update, whose callbacks are done: let go of it while it is at hand.
  if (!r.cleared) {
    clear(r, a);
    ++kind.cleared;
  }
}

template <class R, class A>
void TweenStore::start(Kind<R, A>& kind, R& r, A& a, float dt) {
  constexpr float eps = static_cast<float>(kTweenTimeEpsilon);
  r.started = true;
  if (dt + eps < r.duration) {
    readStart(r, a);
    r.loopTime = dt;
    r.render(r.progress(), 0);
    return;
  }
  if (loopsOf(r) != 1) {
    readStart(r, a);
    tween_steps::advance(r, dt);
    if (!r.dead) return;
  } else {
    // It ends in this update: a number tween shows only its end, so its getter is not asked
    // (a node tween reads its start, which also settles the end of a shortest turn).
    if constexpr (!std::is_same_v<R, NumberRecord>) readStart(r, a);
    r.loopIndex = 1;
    r.loopTime = 0;
    r.render(1, 0);
    r.finished = true;
    r.dead = true;
  }
  if (!r.cleared) {
    clear(r, a);
    ++kind.cleared;
  }
}

template <class R, class A>
void TweenStore::stepOne(Kind<R, A>& kind, R& r, A& a, float dt) {
  constexpr float eps = static_cast<float>(kTweenTimeEpsilon);
  using F = TweenFlags;
  uint16_t f = r.bits();
  if constexpr (std::is_same_v<R, NumberRecord>) {
    // A new number tween without a delay, loops, a target or callbacks, neither paused nor
    // killed before its first update.
    if (!(f & (F::kStarted | F::kHasCold | F::kDead | F::kPaused))) {
      start(kind, r, a, dt);
      return;
    }
  }
  // Inside the current loop, without callbacks or a target: only the clock and the value move.
  constexpr uint16_t kQuick =
      F::kDead | F::kPaused | F::kHasCallbacks | F::kHasTarget | F::kStarted;
  if ((f & kQuick) == F::kStarted) {
    if (dt + eps < r.duration - r.loopTime) {
      r.loopTime += dt;
      r.renderInside();
      return;
    }
    update(kind, r, a, dt);
    return;
  }
  if (f & (F::kDead | F::kPaused)) return;
  // Without callbacks, and with the target as alive as at the last check: the same inside a
  // loop, and a first update without a delay needs no more than the start.
  if (!(f & F::kHasCallbacks) && objects::retiredCount() == retiredSeen_) {
    if (f & F::kStarted) {
      if (dt + eps < r.duration - r.loopTime) {
        r.loopTime += dt;
        r.renderInside();
        return;
      }
    } else if (!(delayLeftOf(r) > 0)) {
      start(kind, r, a, dt);
      return;
    }
  }
  update(kind, r, a, dt);
}

template <class R, class A>
void TweenStore::step(Kind<R, A>& kind, size_t count, float dt) {
  constexpr size_t kBlock = RecordArray<R, A>::kBlock;
  for (size_t b = 0; b * kBlock < count; ++b) {
    // Blocks keep their place while callbacks add records.
    R* records = kind.records(b);
    A* aux = kind.auxes(b);
    size_t n = std::min(kBlock, count - b * kBlock);
    for (size_t i = 0; i < n; ++i) stepOne(kind, records[i], aux[i], dt);
  }
}

void TweenStore::step(float dt) {
  if (!(dt > 0)) dt = 0;
  size_t nodes = nodes_.size(), numbers = numbers_.size();
  step(nodes_, nodes, dt);
  step(numbers_, numbers, dt);
}

template <class R, class A>
void TweenStore::sweep(Kind<R, A>& kind) {
  size_t cleared = kind.cleared;
  kind.cleared = 0;
  size_t n = kind.size();
  if (!sweepDue_ && cleared == 0) return;
  if (!sweepDue_ && cleared == n) {
    kind.clear();  // every record ended in its update and was let go then
    return;
  }
  size_t w = 0;
  for (size_t i = 0; i < n; ++i) {
    R& r = kind.record(i);
    A& a = kind.aux(i);
    if (r.dead) {
      clear(r, a);
      continue;
    }
    if (w != i) {
      kind.record(w) = std::move(r);
      kind.aux(w) = std::move(a);
    }
    ++w;
  }
  kind.truncate(w);
}

void TweenStore::sweep() {
  sweep(nodes_);
  sweep(numbers_);
  sweepDue_ = false;
}

template <class R, class A>
void TweenStore::kill(R& r, A& a, bool complete) {
  if (r.dead) return;
  sweepDue_ = true;
  if (!complete || r.lostTarget()) {
    r.dead = true;
    return;
  }
  if (!r.started) {
    r.started = true;
    setDelayLeftOf(r, 0);
    readStart(r, a);
  }
  tween_steps::jumpToEnd(r);
  tween_steps::finish(r);
}

void TweenStore::kill(TweenPlace place, uint32_t index, bool complete) {
  if (place == TweenPlace::Node)
    kill(nodes_.record(index), nodes_.aux(index), complete);
  else
    kill(numbers_.record(index), numbers_.aux(index), complete);
}

int TweenStore::killAll(Node* target, bool complete) {
  int killed = 0;
  auto each = [&](auto& kind) {
    size_t count = kind.size();
    for (size_t i = 0; i < count; ++i) {
      auto& r = kind.record(i);
      if (r.dead || (target && (!r.hasTarget || r.cold->target != target || r.lostTarget())))
        continue;
      kill(r, kind.aux(i), complete);
      ++killed;
    }
  };
  each(nodes_);
  each(numbers_);
  return killed;
}

size_t TweenStore::activeCount() const {
  size_t n = 0;
  auto each = [&n](const auto& kind) {
    for (size_t i = 0; i < kind.size(); ++i) {
      const TweenRecord& r = kind.record(i);
      n += !r.dead && !r.lostTarget();
    }
  };
  each(nodes_);
  each(numbers_);
  return n;
}

TweenRecord& TweenStore::record(TweenPlace place, uint32_t index) {
  if (place == TweenPlace::Node) return nodes_.record(index);
  return numbers_.record(index);
}

TweenCold& TweenStore::cold(TweenPlace place, uint32_t index) {
  TweenRecord& r = record(place, index);
  if (!r.cold) {
    r.cold = colds_.take();
    r.hasCold = true;
  }
  return *r.cold;
}

TweenCallbacks& TweenStore::callbacks(TweenPlace place, uint32_t index) {
  TweenCold& c = cold(place, index);
  TweenRecord& r = record(place, index);
  if (!r.hasCallbacks) {
    c.cb = callbacks_.take();
    r.hasCallbacks = true;
  }
  return *c.cb;
}

std::shared_ptr<TweenState> TweenStore::detach(TweenPlace place, uint32_t index) {
  sweepDue_ = true;
  if (moved_.size() >= pruneAt_) pruneMoved();
  auto hand = [this](TweenRecord& r, uint64_t serial, auto state) {
    copyCommon(*state, r);
    if (r.hasCallbacks) {
      state->cb = std::move(*r.cold->cb);
      callbacks_.give(r.cold->cb);
      r.cold->cb = nullptr;
      r.hasCallbacks = false;
    }
    r.moved = true;
    r.dead = true;
    moved_[serial] = {state->slot, tween_slots::generationOf(state->slot)};
    return state;
  };
  if (place == TweenPlace::Node) {
    NodeRecord& r = nodes_.record(index);
    auto state = std::make_shared<NodeTween>();
    state->motion = r.motion;
    return hand(r, nodes_.aux(index).serial, std::move(state));
  }
  NumberRecord& r = numbers_.record(index);
  NumberAux& a = numbers_.aux(index);
  auto state = std::make_shared<NumberTween>();
  state->motion.set = std::move(r.set);
  state->motion.from = r.from;
  state->motion.end = r.end;
  state->motion.get = std::move(a.get);
  return hand(r, a.serial, std::move(state));
}

}  // namespace fl
