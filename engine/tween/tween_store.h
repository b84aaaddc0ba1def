#pragma once
// Internal to the tween module: the plain tweens of one tween system (node transforms and
// numbers, not driven by a sequence), kept by value in one array per kind and stepped in a
// tight loop without a virtual call. Records never move while a frame's update runs (callbacks
// may start tweens), only in the sweep after it.
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "engine/tween/tween_slots.h"
#include "engine/tween/value_tweens.h"

namespace fl {

/// An array whose elements keep their address while it grows (blocks of 1024).
template <class T>
class StableArray {
 public:
  size_t size() const { return size_; }
  T& operator[](size_t i) { return blocks_[i >> kShift][i & kMask]; }
  const T& operator[](size_t i) const { return blocks_[i >> kShift][i & kMask]; }
  /// A fresh default element at the end.
  T& push() {
    if ((size_ >> kShift) >= blocks_.size()) blocks_.push_back(std::make_unique<T[]>(kBlock));
    return (*this)[size_++];
  }
  /// Keeps the elements for which keep(element) holds, in order; moved(element, newIndex) is
  /// told the new place of every kept one that moved.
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
    for (size_t i = w; i < size_; ++i) {
      T& e = (*this)[i];
      std::destroy_at(&e);
      std::construct_at(&e);
    }
    size_ = w;
  }

 private:
  static constexpr size_t kShift = 10, kBlock = size_t{1} << kShift, kMask = kBlock - 1;
  std::vector<std::unique_ptr<T[]>> blocks_;
  size_t size_ = 0;
};

/// What the store's records share besides their kind's values (the step helpers' interface).
struct TweenRecord : TweenCommon {
  std::unique_ptr<TweenCallbacks> cb;  ///< only when a callback or guard was set
  uint32_t slot = 0;
  bool moved = false;  ///< handed to a sequence: its slot lives on in the new state

  bool gone() const { return dead; }
  bool isRoot() const { return true; }
  bool lostTarget() const { return targetLost(); }
  void endWithoutCompleting() { dead = true; }
  TweenCallbacks* callbacks() { return cb.get(); }
};

struct NodeRecord : TweenRecord {
  NodeTweenMotion motion;
  /// The target as found by the last lostTarget(), which every update and kill asks first.
  mutable Node* live = nullptr;
  bool lostTarget() const {
    live = target.get();
    return hasTarget && !live;
  }
  void begin() {
    if (live) motion.begin(*live);
  }
  void render(float t, int64_t loop) {
    if (live) motion.render(*live, *this, t, loop);
  }
};

struct NumberRecord : TweenRecord {
  NumberTweenMotion motion;
  void begin() { motion.begin(); }
  void render(float t, int64_t loop) { motion.render(*this, t, loop); }
};

class TweenStore {
 public:
  TweenStore() = default;
  ~TweenStore();
  TweenStore(const TweenStore&) = delete;
  TweenStore& operator=(const TweenStore&) = delete;

  /// A new tween, filled in by the caller before the next update; its `slot` names it.
  NodeRecord& addNode();
  NumberRecord& addNumber();

  /// Advances every tween that was in the store when called (not those added meanwhile).
  void step(double dt);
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
  template <class R>
  void kill(R& r, bool complete);
  bool sweepDue_ = false;  ///< a record may have ended since the last sweep
  StableArray<NodeRecord> nodes_;
  StableArray<NumberRecord> numbers_;
};

}  // namespace fl
