#pragma once
// Internal to the tween module: the state of a sequence, a timeline of tweens and callbacks.
#include <memory>
#include <vector>

#include "engine/tween/tween_state.h"

namespace fl {

struct SequenceState : TweenState {
  struct Item {
    double start = 0;                   ///< seconds into the pass
    std::shared_ptr<TweenState> tween;  ///< or
    std::function<void()> callback;
    double fed = 0;  ///< seconds of the pass already given to the tween
    bool done = false;
  };
  std::vector<Item> items;

  SequenceState() { ease = Ease::Linear; }
  ~SequenceState() override;
  void resetForReplay() override;
  bool lostTarget() const override;

 protected:
  void advance(double dt) override;
  void jumpToEnd() override;

 private:
  /// Plays the current pass up to `position` seconds: steps, then callbacks, in order.
  void runPass(double position);
  void resetPass();
};

}  // namespace fl
