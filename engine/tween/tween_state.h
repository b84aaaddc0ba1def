#pragma once
// Internal to the tween module: the settings and progress every tween shares, the loop logic
// shared by the plain tweens of the store and by the tweens that sequences drive, and the state
// of a tween inside (or being) a sequence. Not for use outside engine/tween.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/node.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_fn.h"
#include "engine/tween/tween_types.h"

namespace fl {

/// Slack in seconds when deciding whether a loop or a delay has ended.
inline constexpr double kTweenTimeEpsilon = 1e-6;

/// Settings and progress of a sequence or of a tween a sequence drives.
struct TweenCommon {
  using Time = double;

  // Settings.
  double duration = 0;  ///< seconds of one loop (a sequence: one pass)
  double delay = 0;
  int loops = 1;  ///< -1: endless
  LoopType loopType = LoopType::Restart;
  Ease ease = kDefaultEase;
  bool hasTarget = false;
  Ref<Node> target;

  // Progress.
  double delayLeft = 0;
  double loopTime = 0;    ///< seconds into the current loop
  int64_t loopIndex = 0;  ///< loops finished
  bool started = false;   ///< the start value was read
  bool finished = false;  ///< all loops done (inside a sequence: in this pass)
  bool dead = false;      ///< completed or killed; only meaningful on a root
  bool paused = false;

  /// Delay plus all loops; only meaningful for finite loops.
  double span() const { return delay + duration * (loops < 1 ? 1 : loops); }
  bool targetLost() const { return hasTarget && !target.get(); }
  void setDelay(double seconds) {
    delay = seconds;
    delayLeft = seconds;
  }
  void setTarget(Node* node) {
    target = node;
    hasTarget = node != nullptr;
  }
  /// Progress into the current loop, 0..1 (not eased).
  float progress() const { return static_cast<float>(loopTime / duration); }
};

/// The delay still to wait and the loop count of a tween (the store's records keep them apart,
/// and only when they are set).
inline double delayLeftOf(const TweenCommon& t) {
  return t.delayLeft;
}
inline void setDelayLeftOf(TweenCommon& t, double seconds) {
  t.delayLeft = seconds;
}
inline int loopsOf(const TweenCommon& t) {
  return t.loops;
}

/// The callbacks a tween may carry.
struct TweenCallbacks {
  std::function<void()> onUpdate, onStepComplete, onComplete;
  std::function<bool()> guard;  ///< asked before every update; false ends the tween, no completion

  /// Runs a callback slot safely against the callback replacing itself.
  static void call(std::function<void()>& slot) {
    if (!slot) return;
    std::function<void()> fn = std::move(slot);
    slot = nullptr;
    fn();
    if (!slot) slot = std::move(fn);
  }
};

// The steps of an update, shared by every kind of tween. `T` has the progress fields of
// TweenCommon (in its own `Time`: double for sequences, float for the store's tweens; the
// delay left and the loop count through delayLeftOf(t), setDelayLeftOf(t, s) and loopsOf(t))
// and:
//   bool gone()                 the tween (or the sequence driving it) ended
//   bool lostTarget()           its target (or one of its steps' targets) is gone
//   void endWithoutCompleting() marks the root dead
//   TweenCallbacks* callbacks() null when it has none
//   void begin()                reads the start value
//   float progress()            loopTime over duration
//   void render(float t, int64_t loop)   applies the value at progress t of loop `loop`
//   bool isRoot()               not driven by a sequence
namespace tween_steps {

/// Delay and start, after the target and guard checks; false when nothing more happens in this
/// update. `dt` is left as the seconds the loops advance by.
template <class T, class Time>
bool waitAndStart(T& t, Time& dt) {
  if (!(dt > 0)) dt = 0;
  if (Time left = delayLeftOf(t); left > 0) {
    if (dt + static_cast<Time>(kTweenTimeEpsilon) < left) {
      setDelayLeftOf(t, left - dt);
      return false;
    }
    dt = std::max(Time(0), dt - left);
    setDelayLeftOf(t, 0);
  }
  if (!t.started) {
    t.started = true;
    t.begin();
  }
  return true;
}

/// Target, guard, delay and start; false when nothing more happens in this update.
template <class T, class Time>
bool prepare(T& t, Time& dt) {
  if (t.gone()) return false;
  TweenCallbacks* cb = t.callbacks();
  if (t.lostTarget() || (cb && cb->guard && !cb->guard())) {
    t.endWithoutCompleting();  // ends with its target (or its guard), no completion
    return false;
  }
  return waitAndStart(t, dt);
}

/// All loops done: marks the end and runs onComplete.
template <class T>
void finish(T& t) {
  t.finished = true;
  if (t.isRoot()) t.dead = true;
  if (TweenCallbacks* cb = t.callbacks()) TweenCallbacks::call(cb->onComplete);
}

/// After an update moved the value: onUpdate, onStepComplete once per loop crossed, and the
/// completion when `done`; stops as soon as a callback ends the tween.
template <class T>
void reportAdvance(T& t, int64_t crossed, bool done) {
  if (TweenCallbacks* cb = t.callbacks()) {
    TweenCallbacks::call(cb->onUpdate);
    if (t.gone()) return;
    for (int64_t i = 0; i < crossed; ++i) {
      TweenCallbacks::call(t.callbacks()->onStepComplete);
      if (t.gone()) return;
    }
  }
  if (done) finish(t);
}

/// Advances the loops of a value tween by `dt`, applies the value and runs the callbacks.
template <class T, class Time>
void advance(T& t, Time dt) {
  constexpr Time eps = static_cast<Time>(kTweenTimeEpsilon);
  if (dt + eps < t.duration - t.loopTime) {  // inside the current loop
    t.loopTime += dt;
    t.render(t.progress(), t.loopIndex);
    reportAdvance(t, 0, false);
    return;
  }
  Time rest = std::max(Time(0), dt - (t.duration - t.loopTime));
  int64_t more = 0;
  if (t.duration > eps) {
    Time whole = std::floor((rest + eps) / t.duration);
    more = static_cast<int64_t>(std::min(whole, static_cast<Time>(1e9)));
    rest = std::max(Time(0), rest - static_cast<Time>(more) * t.duration);
  } else if (loopsOf(t) > 0) {
    more = loopsOf(t) - t.loopIndex - 1;  // instant loops all end in one update
  }
  if (loopsOf(t) > 0) more = std::min<int64_t>(more, loopsOf(t) - t.loopIndex - 1);
  int64_t crossed = 1 + more;
  t.loopIndex += crossed;
  bool done = loopsOf(t) > 0 && t.loopIndex >= loopsOf(t);
  t.loopTime = (t.duration > eps && !done) ? rest : 0;
  if (t.loopTime <= 0)
    t.render(1, t.loopIndex - 1);  // on a loop boundary: the end of the loop just finished
  else
    t.render(t.progress(), t.loopIndex);
  reportAdvance(t, crossed, done);
}

/// The end state for kill(true) of a value tween.
template <class T>
void jumpToEnd(T& t) {
  if (!t.started) {
    t.started = true;
    setDelayLeftOf(t, 0);
    t.begin();
  }
  t.render(1, loopsOf(t) > 0 ? loopsOf(t) - 1 : t.loopIndex);
}

}  // namespace tween_steps

/// A tween driven through virtual steps: a sequence, or a tween appended to one.
struct TweenState : TweenCommon, std::enable_shared_from_this<TweenState> {
  /// A state under a fresh slot.
  TweenState();
  virtual ~TweenState();
  TweenState(const TweenState&) = delete;
  TweenState& operator=(const TweenState&) = delete;

  TweenCallbacks cb;
  TweenState* parent = nullptr;  ///< the sequence that drives this tween
  uint32_t slot = 0;             ///< the handle slot naming this state (released with it)

  TweenState* root() {
    TweenState* s = this;
    while (s->parent) s = s->parent;
    return s;
  }
  /// The root ended: nothing more may run.
  bool gone() { return root()->dead; }
  bool isRoot() const { return parent == nullptr; }
  void endWithoutCompleting() { root()->dead = true; }
  TweenCallbacks* callbacks() { return &cb; }

  /// Moves the tween `dt` seconds forward: target check, delay, start, loops and callbacks.
  void update(double dt);
  /// See TweenHandle::kill; on a nested tween it acts on the root.
  void kill(bool complete);
  /// Puts a nested tween back to its first loop for the next pass of its sequence (it keeps the
  /// start value it read).
  virtual void resetForReplay();
  virtual bool lostTarget() const { return targetLost(); }

  /// Reads the start value.
  virtual void begin() {}
  /// Applies the value at progress `t` (0..1, not eased) of loop `loop`.
  virtual void render(float /*t*/, int64_t /*loop*/) {}

 protected:
  /// Advances the loops by `dt` and runs the callbacks (value tweens; sequences override).
  virtual void advance(double dt) { tween_steps::advance(*this, dt); }
  /// Sets the end state for kill(true).
  virtual void jumpToEnd() { tween_steps::jumpToEnd(*this); }
};

}  // namespace fl
