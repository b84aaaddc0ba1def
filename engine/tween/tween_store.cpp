#include "engine/tween/tween_store.h"

namespace fl {

namespace {

/// True when a record ended meanwhile.
template <class R>
bool stepAll(StableArray<R>& records, size_t count, double dt) {
  bool ended = false;
  for (size_t i = 0; i < count; ++i) {
    R& r = records[i];
    if (r.dead || r.paused) continue;
    double d = dt;
    if (tween_steps::prepare(r, d)) tween_steps::advance(r, d);
    ended |= r.dead;
  }
  return ended;
}

template <class R>
void sweepAll(StableArray<R>& records, TweenStore* store, TweenPlace place) {
  records.compact(
      [](R& r) {
        if (!r.dead) return true;
        if (!r.moved) tween_slots::release(r.slot);
        return false;
      },
      [store, place](R& r, uint32_t index) {
        tween_slots::bindRecord(r.slot, store, place, index);
      });
}

template <class R>
void releaseAll(StableArray<R>& records) {
  for (size_t i = 0; i < records.size(); ++i)
    if (!records[i].moved) tween_slots::release(records[i].slot);
}

template <class S, class R>
std::shared_ptr<TweenState> toState(R& r) {
  auto s = std::make_shared<S>(r.slot);
  static_cast<TweenCommon&>(*s) = static_cast<const TweenCommon&>(r);
  s->motion = std::move(r.motion);
  if (r.cb) s->cb = std::move(*r.cb);
  r.cb.reset();
  r.moved = true;
  r.dead = true;
  return s;
}

}  // namespace

TweenStore::~TweenStore() {
  releaseAll(nodes_);
  releaseAll(numbers_);
}

NodeRecord& TweenStore::addNode() {
  auto index = static_cast<uint32_t>(nodes_.size());
  NodeRecord& r = nodes_.push();
  r.slot = tween_slots::acquire();
  tween_slots::bindRecord(r.slot, this, TweenPlace::Node, index);
  return r;
}

NumberRecord& TweenStore::addNumber() {
  auto index = static_cast<uint32_t>(numbers_.size());
  NumberRecord& r = numbers_.push();
  r.slot = tween_slots::acquire();
  tween_slots::bindRecord(r.slot, this, TweenPlace::Number, index);
  return r;
}

void TweenStore::step(double dt) {
  size_t nodes = nodes_.size(), numbers = numbers_.size();
  if (stepAll(nodes_, nodes, dt)) sweepDue_ = true;
  if (stepAll(numbers_, numbers, dt)) sweepDue_ = true;
}

void TweenStore::sweep() {
  if (!sweepDue_) return;
  sweepDue_ = false;
  sweepAll(nodes_, this, TweenPlace::Node);
  sweepAll(numbers_, this, TweenPlace::Number);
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
    kill(nodes_[index], complete);
  else
    kill(numbers_[index], complete);
}

int TweenStore::killAll(Node* target, bool complete) {
  int killed = 0;
  auto each = [&](auto& records) {
    size_t count = records.size();
    for (size_t i = 0; i < count; ++i) {
      auto& r = records[i];
      if (r.dead || (target && (!r.hasTarget || r.target.get() != target))) continue;
      kill(r, complete);
      ++killed;
    }
  };
  each(nodes_);
  each(numbers_);
  return killed;
}

size_t TweenStore::activeCount() const {
  size_t n = 0;
  for (size_t i = 0; i < nodes_.size(); ++i) n += !nodes_[i].dead && !nodes_[i].lostTarget();
  for (size_t i = 0; i < numbers_.size(); ++i) n += !numbers_[i].dead && !numbers_[i].lostTarget();
  return n;
}

TweenRecord& TweenStore::record(TweenPlace place, uint32_t index) {
  if (place == TweenPlace::Node) return nodes_[index];
  return numbers_[index];
}

TweenCallbacks& TweenStore::callbacks(TweenPlace place, uint32_t index) {
  TweenRecord& r = record(place, index);
  if (!r.cb) r.cb = std::make_unique<TweenCallbacks>();
  return *r.cb;
}

std::shared_ptr<TweenState> TweenStore::detach(TweenPlace place, uint32_t index) {
  sweepDue_ = true;
  if (place == TweenPlace::Node) return toState<NodeTween>(nodes_[index]);
  return toState<NumberTween>(numbers_[index]);
}

}  // namespace fl
