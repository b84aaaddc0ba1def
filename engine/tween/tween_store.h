#pragma once
// Internal to the tween module: the plain tweens of one tween system (node transforms and
// numbers, not driven by a sequence), kept by value in one array per kind and stepped in a
// tight loop without a virtual call, on a float clock. Records never move while a frame's
// update runs (callbacks may start tweens), only in the sweep after it; the places of ended
// records are taken again by new tweens, and so are the callback sets of ended records.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/tween/tween_slots.h"
#include "engine/tween/value_tweens.h"

namespace fl {

/// An array whose elements keep their address while it grows (blocks of 1024). Elements past
/// the end stay constructed and are handed out again by push().
template <class T>
class StableArray {
 public:
  size_t size() const { return size_; }
  T& operator[](size_t i) { return blocks_[i >> kShift][i & kMask]; }
  const T& operator[](size_t i) const { return blocks_[i >> kShift][i & kMask]; }
  /// The element after the last one, as the last holder of its place left it: the caller
  /// fills it in.
  T& push() {
    if ((size_ >> kShift) >= blocks_.size()) blocks_.push_back(std::make_unique<T[]>(kBlock));
    return (*this)[size_++];
  }
  /// Calls fn(element) for the first `count` elements in order. Elements pushed meanwhile do
  /// not move the ones being visited.
  template <class Fn>
  void forEach(size_t count, Fn fn) {
    for (size_t b = 0; b * kBlock < count; ++b) {
      T* block = blocks_[b].get();
      size_t n = std::min(kBlock, count - b * kBlock);
      for (size_t i = 0; i < n; ++i) fn(block[i]);
    }
  }
  /// Keeps the elements for which keep(element) holds, in order; moved(element, newIndex) is
  /// told the new place of every kept one that moved. The places after the kept ones are left
  /// to push().
  template <class Keep, class Moved>
  void compact(Keep keep, Moved moved) {
    size_t w = 0;
    for (size_t i = 0; i < size_; ++i) {
      T& e = (*this)[i];
      if (!keep(e)) continue;
      if (w != i) {
        (*this)[w] = std::move(e);
        moved((*this)[w], static_cast<uint32_t>(w));
      }
      ++w;
    }
    size_ = w;
  }
  /// Forgets every element (they stay for push()).
  void clear() { size_ = 0; }

 private:
  static constexpr size_t kShift = 10, kBlock = size_t{1} << kShift, kMask = kBlock - 1;
  std::vector<std::unique_ptr<T[]>> blocks_;
  size_t size_ = 0;
};

/// Things the store's records hold only sometimes (callback sets, getters), kept in place and
/// handed out again once free.
template <class T>
class Pool {
 public:
  T* take() {
    if (free_.empty()) return &all_.push();
    T* item = free_.back();
    free_.pop_back();
    return item;
  }
  /// Drops what the item holds (its release(), when it has one) and keeps it for the next
  /// take().
  void give(T* item) {
    if constexpr (requires { item->release(); })
      item->release();
    else
      *item = T{};
    free_.push_back(item);
  }

 private:
  StableArray<T> all_;
  std::vector<T*> free_;
};

/// The settings of a record that an update inside a loop never reads, kept apart (from the
/// store's pool) so the walk over the records stays small.
struct TweenCold {
  float delay = 0;
  float delayLeft = 0;
  int32_t loops = 1;             ///< -1: endless
  uint32_t slot = 0;             ///< 0 once released
  TweenCallbacks* cb = nullptr;  ///< from the store's pool, only when a callback or guard was set
  /// The node the tween belongs to: alive while `targetId` is. The store checks that for all
  /// its records at once whenever objects were retired, not on every update.
  Node* target = nullptr;
  ObjectId targetId;
  TweenFn<float()> get;  ///< a number tween's start; empty: `from` is fixed

  /// Back to a fresh entry (the callbacks were given back already).
  void release() {
    delay = delayLeft = 0;
    loops = 1;
    slot = 0;
    cb = nullptr;
    target = nullptr;
    targetId = {};
    get = nullptr;
  }
};

/// What the store's records share besides their kind's values (the step helpers' interface).
struct TweenRecord {
  using Time = float;

  // The clock, read on every update.
  float loopTime = 0;     ///< seconds into the current loop
  float duration = 0;     ///< seconds of one loop
  float invDuration = 0;  ///< 1 / duration; 0 for an instant tween
  Ease ease = kDefaultEase;
  LoopType loopType = LoopType::Restart;
  bool started : 1 = false;   ///< the start value was read
  bool finished : 1 = false;  ///< all loops done
  bool dead : 1 = false;      ///< completed or killed
  bool paused : 1 = false;
  bool moved : 1 = false;         ///< handed to a sequence: its slot lives on in the new state
  bool cleared : 1 = false;       ///< ended, and its slot, callbacks and values were let go
  bool hasCallbacks : 1 = false;  ///< cold->cb is set
  bool hasTarget : 1 = false;     ///< cold->target is set
  int64_t loopIndex = 0;          ///< loops finished
  TweenCold* cold = nullptr;      ///< null once cleared

  bool gone() const { return dead; }
  bool isRoot() const { return true; }
  bool lostTarget() const { return hasTarget && !objects::alive(cold->targetId); }
  bool targetLost() const { return lostTarget(); }
  void endWithoutCompleting() { dead = true; }
  TweenCallbacks* callbacks() { return hasCallbacks ? cold->cb : nullptr; }
  float progress() const { return loopTime * invDuration; }
  void setDuration(float seconds) {
    duration = seconds;
    invDuration = seconds > 0 ? 1 / seconds : 0;
  }
  void setDelay(float seconds) {
    cold->delay = seconds;
    cold->delayLeft = seconds;
  }
  void setTarget(Node* node) {
    cold->target = node;
    cold->targetId = node ? node->id() : ObjectId{};
    hasTarget = node != nullptr;
  }
  /// A fresh clock and settings, holding `cold`.
  void resetClock(TweenCold* c) {
    static_cast<TweenRecord&>(*this) = TweenRecord{};
    cold = c;
  }
};

inline float& delayLeftOf(TweenRecord& r) {
  return r.cold->delayLeft;
}
inline int32_t& loopsOf(TweenRecord& r) {
  return r.cold->loops;
}

struct NodeRecord : TweenRecord {
  Node* node = nullptr;  ///< cold->target, at hand for the update
  NodeTweenMotion motion;
  void setTarget(Node* n) {
    TweenRecord::setTarget(n);
    node = n;
  }
  void begin() { motion.begin(*node); }
  void render(float t, int64_t loop) { motion.render(*node, ease, loopType, t, loop); }
  /// render() inside the current loop.
  void renderInside() { motion.renderInside(*node, ease, loopType, progress(), loopIndex); }
};

/// One cache line a record: the walk over thousands of them stays small.
struct alignas(64) NumberRecord : TweenRecord {
  float from = 0;
  float end = 0;
  TweenFn<void(float)> set;

  void begin() {
    if (cold->get) from = cold->get();
  }
  void render(float t, int64_t loop) {
    if (set)
      set(tweenValue(loopType, from, end - from, end, easedAt(ease, loopType, t, loop), loop));
  }
  /// render() inside the current loop of a running record (which always has a setter).
  void renderInside() { set(valueInside(loopTime)); }
  /// The value at `time` into the current loop: the eased progress is in [0, 1], where
  /// from + change * 0 is `from` already.
  float valueInside(float time) const {
    float t = time * invDuration;
    bool back = loopType == LoopType::Yoyo && (loopIndex & 1) != 0;
    float e = easeInside(ease, back ? 1 - t : t);
    float change = end - from;
    if (loopType == LoopType::Incremental && loopIndex != 0)
      return from + change * (static_cast<float>(loopIndex) + e);
    return e >= 1 ? end : from + change * e;
  }
};

class TweenStore {
 public:
  TweenStore();
  ~TweenStore();
  TweenStore(const TweenStore&) = delete;
  TweenStore& operator=(const TweenStore&) = delete;

  /// A new tween, filled in by the caller before the next update; its `slot` names it.
  NodeRecord& addNode();
  /// A number tween (its getter, when it has one, set by the caller).
  NumberRecord& addNumber();

  /// Advances every tween that was in the store when called (not those added meanwhile).
  void step(float dt);
  /// Drops the tweens that ended.
  void sweep();

  int killAll(Node* target, bool complete);
  size_t activeCount() const;

  /// The record at a store place (Node or Number).
  TweenRecord& record(TweenPlace place, uint32_t index);
  /// The record's callbacks, made when it had none.
  TweenCallbacks& callbacks(TweenPlace place, uint32_t index);
  void kill(TweenPlace place, uint32_t index, bool complete);
  /// Hands a tween that has not started to a sequence: it becomes a state under the same slot,
  /// and the record is dropped at the next sweep.
  std::shared_ptr<TweenState> detach(TweenPlace place, uint32_t index);

 private:
  /// The records of one kind.
  template <class R>
  struct Kind {
    StableArray<R> records;
    size_t cleared = 0;  ///< ended and cleared in updates since the last sweep
  };

  template <class R>
  void kill(R& r, bool complete);
  template <class R>
  void step(Kind<R>& kind, size_t count, float dt);
  /// The update of one record.
  template <class R>
  void stepOne(Kind<R>& kind, R& r, float dt);
  /// The first update of a tween without callbacks or delay whose target is as alive as at
  /// the last look: the start value, then its first loop's value or, in one loop, its end.
  template <class R>
  void start(Kind<R>& kind, R& r, float dt);
  /// The whole update of one record: target, guard, delay, start, loops and callbacks.
  template <class R>
  [[gnu::noinline]] void update(Kind<R>& kind, R& r, float dt);
  template <class R>
  void sweep(Kind<R>& kind, TweenPlace place);
  /// Ends every running tween whose target was destroyed since the last look.
  void checkTargets();
  /// Lets go of an ended record's slot, callbacks and values (not while its callbacks run).
  template <class R>
  void clear(R& r);

  bool sweepDue_ = false;  ///< a record ended and was not cleared since the last sweep
  uint64_t retiredSeen_;   ///< objects::retiredCount() when targets were last checked
  Kind<NodeRecord> nodes_;
  Kind<NumberRecord> numbers_;
  Pool<TweenCallbacks> callbacks_;
  Pool<TweenCold> colds_;
};

}  // namespace fl
