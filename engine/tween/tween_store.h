#pragma once
// Internal to the tween module: the plain tweens of one tween system (node transforms and
// numbers, not driven by a sequence), kept by value in one array per kind and stepped in a
// tight loop without a virtual call, on a float clock. Records never move while a frame's
// update runs (callbacks may start tweens), only in the sweep after it, which keeps their order;
// the places of ended records are taken again by new tweens, and so are the cold parts and
// callback sets of ended records.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/tween/tween_slots.h"
#include "engine/tween/value_tweens.h"

namespace fl {

/// An array whose elements keep their address while it grows (blocks of kBlock). Elements past
/// the end stay constructed and are handed out again by push().
template <class T>
class StableArray {
 public:
  static constexpr size_t kShift = 10, kBlock = size_t{1} << kShift, kMask = kBlock - 1;

  size_t size() const { return size_; }
  T& operator[](size_t i) { return blocks_[i >> kShift][i & kMask]; }
  const T& operator[](size_t i) const { return blocks_[i >> kShift][i & kMask]; }
  /// The elements from kBlock * b on (up to kBlock of them).
  T* block(size_t b) { return blocks_[b].get(); }
  /// The element after the last one, as the last holder of its place left it: the caller
  /// fills it in.
  T& push() {
    if ((size_ >> kShift) >= blocks_.size()) [[unlikely]]
      addBlock();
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
  /// Keeps the first `count` elements (count <= size()); the others stay for push().
  void truncate(size_t count) { size_ = count; }
  /// Forgets every element (they stay for push()).
  void clear() { size_ = 0; }

 private:
  [[gnu::noinline]] void addBlock() { blocks_.push_back(std::make_unique<T[]>(kBlock)); }

  std::vector<std::unique_ptr<T[]>> blocks_;
  size_t size_ = 0;
};

/// The records of one kind and what is kept beside each (at the same index), in blocks of
/// kBlock that keep their place while the array grows.
template <class R, class A>
class RecordArray {
 public:
  static constexpr size_t kShift = 10, kBlock = size_t{1} << kShift, kMask = kBlock - 1;

  size_t size() const { return size_; }
  R& record(size_t i) { return blocks_[i >> kShift]->records[i & kMask]; }
  const R& record(size_t i) const { return blocks_[i >> kShift]->records[i & kMask]; }
  A& aux(size_t i) { return blocks_[i >> kShift]->aux[i & kMask]; }
  /// The records and aux entries from kBlock * b on (up to kBlock of them).
  R* records(size_t b) { return blocks_[b]->records; }
  A* auxes(size_t b) { return blocks_[b]->aux; }
  /// The place after the last one can be taken without growing.
  bool hasRoom() const { return size_ < capacity_; }
  /// Takes the place after the last one (as the last holder left it: the caller fills it in)
  /// and returns its index.
  size_t push() {
    if (!hasRoom()) [[unlikely]]
      grow();
    return size_++;
  }
  /// push() while hasRoom().
  size_t pushInRoom() { return size_++; }
  /// Makes room for kBlock more.
  [[gnu::noinline]] void grow() {
    blocks_.push_back(std::make_unique<Block>());
    capacity_ += kBlock;
  }
  /// Keeps the first `count` places (count <= size()); the others stay for push().
  void truncate(size_t count) { size_ = count; }
  void clear() { size_ = 0; }

 private:
  struct Block {
    R records[kBlock];
    A aux[kBlock];
  };
  std::vector<std::unique_ptr<Block>> blocks_;
  size_t size_ = 0, capacity_ = 0;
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
/// store's pool) so the walk over the records stays small. A number tween has one only once a
/// delay, loops, a target or a callback was set; a node tween always has one (its target).
struct TweenCold {
  float delay = 0;
  float delayLeft = 0;
  int32_t loops = 1;             ///< -1: endless
  TweenCallbacks* cb = nullptr;  ///< from the store's pool, only when a callback or guard was set
  /// The node the tween belongs to: alive while `targetId` is. The store checks that for all
  /// its records at once whenever objects were retired, not on every update.
  Node* target = nullptr;
  ObjectId targetId;

  /// Back to a fresh entry (the callbacks were given back already).
  void release() { *this = TweenCold{}; }
};

/// The flags of a record, read together as one word by the quick step (bits() with the k*
/// masks). The masks follow the layout of bit-fields on the compilers this game is built with
/// (the first one in the lowest bit); the tween tests fail at once on one that differs.
struct TweenFlags {
  bool started : 1 = false;   ///< the start value was read
  bool finished : 1 = false;  ///< all loops done
  bool dead : 1 = false;      ///< completed or killed
  bool paused : 1 = false;
  bool moved : 1 = false;         ///< handed to a sequence: its handles reach the new state
  bool cleared : 1 = false;       ///< ended, and its callbacks and values were let go
  bool hasCallbacks : 1 = false;  ///< cold->cb is set
  bool hasTarget : 1 = false;     ///< cold->target is set
  bool hasCold : 1 = false;       ///< cold is set
  bool plainFns : 1 = false;      ///< a number tween's functions hold plain bytes (TweenFn::kRaw)

  static constexpr uint16_t kStarted = 1 << 0, kDead = 1 << 2, kPaused = 1 << 3,
                            kHasCallbacks = 1 << 6, kHasTarget = 1 << 7, kHasCold = 1 << 8;
  /// The flags as one word (only the bits of the masks above are meaningful).
  uint16_t bits() const {
    uint16_t w;
    std::memcpy(&w, this, sizeof w);
    return w;
  }
};
static_assert(sizeof(TweenFlags) == 2);

/// What the store's records share besides their kind's values (the step helpers' interface).
struct TweenRecord : TweenFlags {
  using Time = float;

  Ease ease = kDefaultEase;
  LoopType loopType = LoopType::Restart;
  // The clock, read on every update.
  float loopTime = 0;         ///< seconds into the current loop
  float duration = 0;         ///< seconds of one loop
  float invDuration = 0;      ///< 1 / duration; 0 for an instant tween
  int64_t loopIndex = 0;      ///< loops finished
  TweenCold* cold = nullptr;  ///< null: no delay, one loop, no target and no callbacks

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
  // The settings kept in the cold part (which the store made first).
  void setDelay(float seconds) {
    cold->delay = seconds;
    cold->delayLeft = seconds;
  }
  void setTarget(Node* node) {
    cold->target = node;
    cold->targetId = node ? node->id() : ObjectId{};
    hasTarget = node != nullptr;
  }
  /// A fresh clock and settings, holding `cold` (or none); `plain` as plainFns.
  void resetClock(TweenCold* c, bool plain = false) {
    TweenRecord fresh;
    fresh.cold = c;
    fresh.hasCold = c != nullptr;
    fresh.plainFns = plain;
    static_cast<TweenRecord&>(*this) = fresh;
  }
};

inline float delayLeftOf(const TweenRecord& r) {
  return r.cold ? r.cold->delayLeft : 0;
}
/// Only a tween with a delay has any left: without a cold part there is nothing to change.
inline void setDelayLeftOf(TweenRecord& r, float seconds) {
  if (r.cold) r.cold->delayLeft = seconds;
}
inline int32_t loopsOf(const TweenRecord& r) {
  return r.cold ? r.cold->loops : 1;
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

/// One cache line a record: the walk over thousands of them stays small. Its getter is kept
/// beside it (NumberAux), read only at the start.
struct alignas(64) NumberRecord : TweenRecord {
  float from = 0;
  float end = 0;
  TweenFn<void(float)> set;

  /// The start is read from the getter beside the record, by the store (see readStart).
  void begin() {}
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

/// What a record's handles and start need, kept beside it at the same index: its serial (the
/// store's records are in the order of their serials) and, for a number tween, its getter.
struct NodeAux {
  uint64_t serial = 0;
};
struct NumberAux {
  uint64_t serial = 0;
  TweenFn<float()> get;  ///< a number tween's start; empty: `from` is fixed
};

/// Reads a started record's start value (for a number tween from the getter beside it).
inline void readStart(NodeRecord& r, NodeAux&) {
  r.begin();
}
inline void readStart(NumberRecord& r, NumberAux& a) {
  if (a.get) r.from = a.get();
}

class TweenStore {
 public:
  TweenStore();
  ~TweenStore();
  TweenStore(const TweenStore&) = delete;
  TweenStore& operator=(const TweenStore&) = delete;

  /// The store whose number() is `number`, while it exists.
  static TweenStore* byNumber(uint32_t number);
  /// Names this store in handles; never used again by another store.
  uint32_t number() const { return number_; }

  /// A new node tween moving `node` (its target), filled in by the caller before the next
  /// update; its serial names it in this store.
  NodeRecord& addNode(Node* node, uint64_t& serial);
  /// Where a new number tween's functions go (the getter may stay empty), and its serial.
  /// A free place's functions are empty or hold plain bytes (TweenFn::kRaw), which need no
  /// letting go.
  struct NumberAdded {
    TweenFn<float()>* get;
    TweenFn<void(float)>* set;
    uint64_t serial;
  };
  /// A number tween from `from` to `end` in `seconds` (checked already), without a delay,
  /// callbacks or a target, in one loop until they are set.
  NumberAdded addNumber(float from, float end, float seconds) {
    if (!numbers_.hasRoom()) [[unlikely]]
      numbers_.grow();
    return addNumberInRoom(from, end, seconds, false);
  }
  /// addNumber() while hasNumberRoom(); `plain`: both functions will be given as bytes
  /// (TweenFn::adopt of kRaw callables, or of none); otherwise they are handed out empty.
  NumberAdded addNumberInRoom(float from, float end, float seconds, bool plain) {
    size_t i = numbers_.pushInRoom();
    NumberRecord& r = numbers_.record(i);
    NumberAux& a = numbers_.aux(i);
    r.resetClock(nullptr, plain);
    r.from = from;
    r.end = end;
    r.setDuration(seconds);
    a.serial = ++serial_;
    if (!plain) {  // a place's functions are empty or plain bytes (see clear())
      r.set.forget();
      a.get.forget();
    }
    return {&a.get, &r.set, a.serial};
  }
  /// A number tween can be added without growing the arrays.
  bool hasNumberRoom() const { return numbers_.hasRoom(); }

  /// Where the tween of `kind` (Node or Number) with `serial` is now: a record of this store,
  /// the state of the sequence it was handed to, or nowhere once it ended.
  TweenWhere locate(TweenPlace kind, uint64_t serial);

  /// Advances every tween that was in the store when called (not those added meanwhile).
  void step(float dt);
  /// Drops the tweens that ended.
  void sweep();

  int killAll(Node* target, bool complete);
  size_t activeCount() const;

  /// The record at a store place (Node or Number).
  TweenRecord& record(TweenPlace place, uint32_t index);
  /// The record's cold part, made when it had none.
  TweenCold& cold(TweenPlace place, uint32_t index);
  /// The record's callbacks, made when it had none.
  TweenCallbacks& callbacks(TweenPlace place, uint32_t index);
  void kill(TweenPlace place, uint32_t index, bool complete);
  /// Hands a tween that has not started to a sequence: it becomes a state (its handles reach
  /// it from now on), and the record is dropped at the next sweep.
  std::shared_ptr<TweenState> detach(TweenPlace place, uint32_t index);

 private:
  /// The records of one kind, with what is kept beside them at the same index.
  template <class R, class A>
  struct Kind : RecordArray<R, A> {
    size_t cleared = 0;  ///< ended and cleared in updates since the last sweep
  };
  /// The state a handed-over tween's handles reach: its slot and the slot's generation.
  struct Moved {
    uint32_t slot, generation;
  };

  template <class R, class A>
  TweenWhere locate(Kind<R, A>& kind, TweenPlace place, uint64_t serial);
  template <class R, class A>
  void kill(R& r, A& a, bool complete);
  template <class R, class A>
  void step(Kind<R, A>& kind, size_t count, float dt);
  /// The update of one record.
  template <class R, class A>
  [[gnu::always_inline]] inline void stepOne(Kind<R, A>& kind, R& r, A& a, float dt);
  /// The first update of a tween without callbacks or delay whose target is as alive as at
  /// the last look: the start value, then its first loop's value or, in one loop, its end.
  template <class R, class A>
  [[gnu::always_inline]] inline void start(Kind<R, A>& kind, R& r, A& a, float dt);
  /// The whole update of one record: target, guard, delay, start, loops and callbacks.
  template <class R, class A>
  [[gnu::noinline]] void update(Kind<R, A>& kind, R& r, A& a, float dt);
  template <class R, class A>
  void sweep(Kind<R, A>& kind);
  /// Ends every running tween whose target was destroyed since the last look.
  void checkTargets();
  /// Lets go of an ended record's callbacks and values (not while its callbacks run).
  template <class R, class A>
  [[gnu::always_inline]] inline void clear(R& r, A& a);
  /// Gives a record's cold part and callbacks back to their pools.
  [[gnu::noinline]] void giveCold(TweenRecord& r);
  /// Forgets the handed-over tweens whose states ended.
  void pruneMoved();

  bool sweepDue_ = false;  ///< a record ended and was not cleared since the last sweep
  uint32_t number_;
  uint64_t serial_ = 0;   ///< the last serial given
  uint64_t retiredSeen_;  ///< objects::retiredCount() when targets were last checked
  Kind<NodeRecord, NodeAux> nodes_;
  Kind<NumberRecord, NumberAux> numbers_;
  Pool<TweenCallbacks> callbacks_;
  Pool<TweenCold> colds_;
  std::unordered_map<uint64_t, Moved> moved_;  ///< by serial
  size_t pruneAt_ = 16;                        ///< moved_'s size at which it is pruned next
};

}  // namespace fl
