#pragma once
// Tweens: values that move over time on the frame clock (node moves, rotations, scales, numbers).
//
// A factory (Tween::move, Tween::to, ...) registers the tween with the current world's
// TweenSystem, which steps it at Stage::Tweens with the world's scaled frame time. A tween reads
// its start value at its first update after its delay, plays its loops, runs onComplete once and
// ends. Nothing happens inside the factory: even a zero-second tween completes on the next tween
// update. A tween whose target node is destroyed ends with it, without completing.
//
// Handles are cheap copies; once the tween completed or was killed every handle reads as gone
// (isActive() false) and every call on it does nothing.
#include <cmath>
#include <cstdint>
#include <functional>
#include <type_traits>

#include "engine/core/math.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_fn.h"
#include "engine/tween/tween_types.h"

namespace fl {

class Node;
struct TweenWhere;

/// A handle to a tween or a sequence. Default-constructed handles read as gone.
class TweenHandle {
 public:
  TweenHandle() = default;

  /// Not yet completed or killed, and its target (if any) still exists. A tween inside a
  /// sequence is active while its sequence is.
  bool isActive() const;
  /// Active and not paused (a tween waiting out its delay counts as playing).
  bool isPlaying() const;
  /// Ends the tween now. complete=false: no callback runs. complete=true: it jumps to its end
  /// value (endless loops: the end of the current loop; a sequence plays the rest of its current
  /// pass at once, callbacks included) and runs onComplete. On a tween inside a sequence this
  /// kills the whole sequence.
  void kill(bool complete = false);
  /// Stops stepping this tween (inside a sequence: its sequence) until play().
  void pause();
  void play();
  /// Seconds played over all loops so far, delay excluded.
  double elapsed() const;
  /// Seconds of one loop (of a sequence: of one pass).
  double duration() const;
  /// Loops finished so far.
  int64_t completedLoops() const;

 protected:
  /// The handle of the state in `slot` as it is now.
  explicit TweenHandle(uint32_t slot);
  /// The handle of a plain tween: its serial in the store numbered `store`, of `kind` (a
  /// TweenPlace).
  TweenHandle(uint64_t serial, uint32_t store, uint32_t kind)
      : serial_(serial), slot_(store), generation_(kind) {}
  /// Where this handle's tween is now; place Free once it is gone.
  TweenWhere find() const;
  void setDelayOf(float seconds);
  void setTargetOf(Node* target);
  void setGuardOf(std::function<bool()> fn);
  void setUpdateCallback(std::function<void()> fn);
  void setStepCompleteCallback(std::function<void()> fn);
  void setCompleteCallback(std::function<void()> fn);

 private:
  friend class Sequence;
  // A sequence, or a tween appended to one: serial_ 0, its slot and the slot's generation. A
  // plain tween: its serial in its store (never 0), the store's number in slot_ and its kind
  // in generation_.
  uint64_t serial_ = 0;
  uint32_t slot_ = 0, generation_ = 0;
};

/// The settings shared by tweens and sequences; each returns the handle for chaining.
template <class Self>
class TweenOptions : public TweenHandle {
 public:
  /// Seconds to wait before the first loop; the start value is read after it. Only before the
  /// tween starts, and not once it was appended to a sequence.
  Self& setDelay(float seconds) {
    setDelayOf(seconds);
    return self();
  }
  /// The node the tween belongs to: it ends without completing when that node is destroyed,
  /// and TweenSystem::killAll(node) finds it. Node tweens have their node as target already.
  Self& setTarget(Node* target) {
    setTargetOf(target);
    return self();
  }
  /// Asked before every update: when it returns false the tween ends where it is, without
  /// completing (a guard that stops a tween the moment its node leaves the scene).
  Self& setGuard(std::function<bool()> keepGoing) {
    setGuardOf(std::move(keepGoing));
    return self();
  }
  /// Runs after every update that moved the tween, after the new value was applied.
  Self& onUpdate(std::function<void()> fn) {
    setUpdateCallback(std::move(fn));
    return self();
  }
  /// Runs after each finished loop (also the last), after onUpdate.
  Self& onStepComplete(std::function<void()> fn) {
    setStepCompleteCallback(std::move(fn));
    return self();
  }
  /// Runs once when all loops are done, or on kill(true). Never for endless loops otherwise.
  Self& onComplete(std::function<void()> fn) {
    setCompleteCallback(std::move(fn));
    return self();
  }

 protected:
  using TweenHandle::TweenHandle;

 private:
  Self& self() { return static_cast<Self&>(*this); }
};

/// A tween of one value. Ease kDefaultEase, one loop, no delay unless set.
class Tween : public TweenOptions<Tween> {
 public:
  Tween() = default;

  Tween& setEase(Ease ease);
  /// `count` loops (-1 or any negative: endless; 0 counts as 1) played as `type`. Not once the
  /// tween was appended to a sequence.
  Tween& setLoops(int count, LoopType type = LoopType::Restart);

  // Node tweens; the node is the target. A null node logs an error and gives a gone handle.
  /// World position to `position` in `seconds`.
  static Tween move(Node* node, Vec3 position, float seconds);
  /// World x or y only; the other coordinates stay free for others to change.
  static Tween moveX(Node* node, float x, float seconds);
  static Tween moveY(Node* node, float y, float seconds);
  /// Local position to `position` in `seconds`.
  static Tween moveLocal(Node* node, Vec3 position, float seconds);
  static Tween moveLocalX(Node* node, float x, float seconds);
  static Tween moveLocalY(Node* node, float y, float seconds);
  /// World Euler angles (degrees) to `degrees`.
  static Tween rotate(Node* node, Vec3 degrees, float seconds,
                      RotateMode mode = RotateMode::Shortest);
  /// Local Euler angles (degrees) to `degrees`.
  static Tween rotateLocal(Node* node, Vec3 degrees, float seconds,
                           RotateMode mode = RotateMode::Shortest);
  /// Local scale to `scale`.
  static Tween scaleLocal(Node* node, Vec3 scale, float seconds);

  // Value tweens (no target unless set). Functions that hold up to two pointers (or a Ref, or a
  // shared_ptr) are kept without an allocation.
  /// From get() (read at the start) to `end`, written through set() on every update.
  static Tween to(TweenFn<float()> get, TweenFn<void(float)> set, float end, float seconds);
  template <class Get, class Set>
  requires(std::is_invocable_r_v<float, std::decay_t<Get>&>&&
               std::is_invocable_v<std::decay_t<Set>&, float>) static Tween
      to(Get&& get, Set&& set, float end, float seconds) {
    if (!present(get) || !present(set))
      return refused("Tween: to skipped: it needs a getter and a setter.");
    using G = TweenFn<float()>;
    using S = TweenFn<void(float)>;
    if constexpr (G::kRaw<std::decay_t<Get>> && S::kRaw<std::decay_t<Set>>) {
      if (goodSeconds(seconds)) [[likely]] {
        G::Raw g = G::raw(get);
        S::Raw s = S::raw(set);
        return startRaw(g.ops, g.words[0], g.words[1], s.ops, s.words[0], s.words[1], 0, end,
                        seconds);
      }
    }
    NumberStart s = startNumber(0, end, seconds, "to");
    if (!s.set) return {};
    s.get->fill(std::forward<Get>(get));
    s.set->fill(std::forward<Set>(set));
    return Tween(s.serial, s.store, s.kind);
  }
  /// A whole-number tween: set() receives the value rounded to the nearest whole number.
  static Tween toInt(TweenFn<int()> get, TweenFn<void(int)> set, int end, float seconds);
  /// From `from` to `to`, written through set().
  static Tween number(float from, float to, float seconds, TweenFn<void(float)> set);
  template <class Set>
  requires std::is_invocable_v < std::decay_t<Set>
  &, float > static Tween number(float from, float to, float seconds, Set&& set) {
    if (!present(set)) return refused("Tween: number skipped: it needs a setter.");
    using S = TweenFn<void(float)>;
    if constexpr (S::kRaw<std::decay_t<Set>>) {
      if (goodSeconds(seconds)) [[likely]] {
        S::Raw s = S::raw(set);
        return startRaw(nullptr, 0, 0, s.ops, s.words[0], s.words[1], from, to, seconds);
      }
    }
    NumberStart s = startNumber(from, to, seconds, "number");
    if (!s.set) return {};
    s.set->fill(std::forward<Set>(set));
    return Tween(s.serial, s.store, s.kind);
  }

 private:
  using TweenOptions<Tween>::TweenOptions;
  /// Starts a node tween of `property` (a NodeTweenMotion::Property); the node is its target.
  static Tween startNode(Node* node, uint8_t property, uint8_t axes, Vec3 end, float seconds,
                         RotateMode mode, const char* what);
  /// Where a started number tween's functions go (both empty), and its handle's parts (set
  /// null: it did not start).
  struct NumberStart {
    TweenFn<float()>* get = nullptr;
    TweenFn<void(float)>* set = nullptr;
    uint64_t serial = 0;
    uint32_t store = 0, kind = 0;
  };
  /// Starts a number tween from `from` (or its getter, once set, at its start) to `end`.
  static NumberStart startNumber(float from, float end, float seconds, const char* what);
  /// startNumber() for a world not asked about before, a store that must grow or bad seconds.
  [[gnu::noinline]] static NumberStart startNumberSlowly(float from, float end, float seconds,
                                                         const char* what);
  /// Starts a number tween from callables given as their bytes (TweenFn::Raw; no getter:
  /// `from` is fixed); `seconds` is good already. The common start of to() and number(),
  /// inline (tween_start.h).
  static Tween startRaw(const void* getOps, uintptr_t get0, uintptr_t get1, const void* setOps,
                        uintptr_t set0, uintptr_t set1, float from, float end, float seconds);
  [[gnu::noinline]] static Tween startRawSlowly(const void* getOps, uintptr_t get0, uintptr_t get1,
                                                const void* setOps, uintptr_t set0, uintptr_t set1,
                                                float from, float end, float seconds);
  /// A finite number of seconds >= 0.
  static bool goodSeconds(float seconds) { return seconds >= 0 && !std::isinf(seconds); }
  /// Logs `line` as an error and gives a gone handle.
  static Tween refused(const char* line);
  /// False for an empty function or a null pointer.
  template <class F>
  static bool present(const F& f) {
    if constexpr (std::is_constructible_v<bool, const F&>)
      return static_cast<bool>(f);
    else
      return true;
  }
};

}  // namespace fl

// The inline start of number tweens.
#include "engine/tween/tween_start.h"  // IWYU pragma: export
