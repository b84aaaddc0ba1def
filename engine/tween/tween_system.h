#pragma once
// TweenSystem: the world's tween stepper at Stage::Tweens, with the package-wide pause flag and
// time scale.
//
// Added to a world on first use (any tween factory does it). Each frame it advances every
// running tween by the world's scaled delta time times its own time scale; tweens started during
// that step (from callbacks) are first advanced on the next frame.
#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/world.h"

namespace fl {

class Node;
class TweenStore;
struct TweenState;

class TweenSystem : public System {
 public:
  TweenSystem();
  ~TweenSystem() override;

  /// The world's tween system, added at Stage::Tweens when missing.
  static TweenSystem& of(World& world);
  /// The current world's tween system, or null when no world exists.
  static TweenSystem* current() {
    if (TweenSystem* system = cached()) return system;
    return find(World::currentOrNull());
  }
  /// current() when it was asked about the current world before; null otherwise.
  static TweenSystem* cached() {
    return World::currentOrNull() == lastWorld_ ? lastSystem_ : nullptr;
  }

  void step(const FrameClock& clock) override;

  /// While paused no tween advances (zero-second tweens and delays wait too).
  void setPaused(bool paused) { paused_ = paused; }
  bool paused() const { return paused_; }
  /// Multiplies the world's scaled time for every tween; negative values count as 0.
  void setTimeScale(float scale);
  float timeScale() const { return timeScale_; }

  /// Kills every running tween or sequence whose target is `target` (not its children's tweens);
  /// complete as in TweenHandle::kill. Returns how many were killed.
  int killAll(Node* target, bool complete = false);
  /// Kills every running tween and sequence.
  int killAll(bool complete = false);
  /// Running tweens and sequences, not counting tweens inside sequences.
  size_t activeCount() const;

  /// Registers a new sequence (used by Sequence::create).
  void add(std::shared_ptr<TweenState> state);
  /// The plain tweens (used by the factories).
  TweenStore& store() { return *store_; }

 private:
  /// current() for another world than the last one asked about.
  static TweenSystem* find(World* world);

  // The system last found for the current world (both null, or both set); cleared when that
  // system goes (with its world).
  static inline World* lastWorld_ = nullptr;
  static inline TweenSystem* lastSystem_ = nullptr;

  std::unique_ptr<TweenStore> store_;
  std::vector<std::shared_ptr<TweenState>> tweens_;  ///< sequences and their steps
  bool paused_ = false;
  float timeScale_ = 1;
};

}  // namespace fl
