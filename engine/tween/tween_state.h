#pragma once
// Internal to the tween module: the state behind a tween handle and the loop logic shared by
// value tweens and sequences. Not for use outside engine/tween.
#include <cstdint>
#include <functional>

#include "engine/core/node.h"
#include "engine/tween/tween.h"

namespace fl {

/// Slack in seconds when deciding whether a loop or a delay has ended.
inline constexpr double kTweenTimeEpsilon = 1e-6;

struct TweenState {
  virtual ~TweenState() = default;

  // Settings.
  double duration = 0;  ///< seconds of one loop (a sequence: one pass)
  int loops = 1;        ///< -1: endless
  LoopType loopType = LoopType::Restart;
  Ease ease = kDefaultEase;
  double delay = 0;
  Ref<Node> target;
  bool hasTarget = false;
  std::function<void()> onUpdate, onStepComplete, onComplete;
  std::function<bool()> guard;  ///< asked before every update; false ends the tween, no completion

  // Progress.
  double delayLeft = 0;
  double loopTime = 0;    ///< seconds into the current loop
  int64_t loopIndex = 0;  ///< loops finished
  bool started = false;   ///< the start value was read
  bool finished = false;  ///< all loops done (inside a sequence: in this pass)
  bool dead = false;      ///< completed or killed; only meaningful on a root
  bool paused = false;
  TweenState* parent = nullptr;  ///< the sequence that drives this tween

  TweenState* root() {
    TweenState* s = this;
    while (s->parent) s = s->parent;
    return s;
  }
  /// The root ended: nothing more may run.
  bool gone() { return root()->dead; }
  /// Delay plus all loops; only meaningful for finite loops.
  double span() const { return delay + duration * (loops < 1 ? 1 : loops); }

  /// Moves the tween `dt` seconds forward: target check, delay, start, loops and callbacks.
  void update(double dt);
  /// See TweenHandle::kill; on a nested tween it acts on the root.
  void kill(bool complete);
  /// Puts a nested tween back to its first loop for the next pass of its sequence (it keeps the
  /// start value it read).
  virtual void resetForReplay();
  virtual bool lostTarget() const { return hasTarget && !target.get(); }

 protected:
  /// Reads the start value.
  virtual void begin() {}
  /// Applies the value at progress `t` (0..1, not eased) of loop `loop`.
  virtual void render(float /*t*/, int64_t /*loop*/) {}
  /// Advances the loops by `dt` and runs the callbacks (value tweens; sequences override).
  virtual void advance(double dt);
  /// Sets the end state for kill(true).
  virtual void jumpToEnd();
  /// All loops done: marks the end and runs onComplete.
  void finish();
  /// After an update moved the value: onUpdate, onStepComplete once per loop crossed, and the
  /// completion when `done`; stops as soon as a callback ends the tween.
  void reportAdvance(int64_t crossed, bool done);
  /// Runs a callback slot safely against the callback replacing itself.
  static void call(std::function<void()>& slot);
};

}  // namespace fl
