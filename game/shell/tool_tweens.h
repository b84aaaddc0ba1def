#pragma once
// Guarded linear tweens and the delayed call the level code uses. A guarded tween is killed
// without completing as soon as its node is destroyed or not active in the hierarchy.
#include <functional>

#include "engine/core/math.h"
#include "engine/tween/tween.h"

namespace fl {
class Node;
}

namespace flushline {

/// The loop kinds of the guarded tweens: Restart = 0, Yoyo = 1, Incremental = 2.
using LoopType = fl::LoopType;

struct ToolTweens {
  /// World position of `trans` to `targetPos` in `moveTime` s, `loopTime` loops (-1 endless),
  /// linear, guarded.
  static fl::Tween TweenMove(fl::Node* trans, fl::Vec3 targetPos, float moveTime, int loopTime,
                             LoopType loopType);
  /// The same on the local position.
  static fl::Tween TweenLocalMove(fl::Node* trans, fl::Vec3 targetLocalPos, float moveTime,
                                  int loopTime, LoopType loopType);
  /// Local Euler angles by the shortest path, linear, guarded.
  static fl::Tween TweenLocalRota(fl::Node* trans, fl::Vec3 targetLocalRota, float moveTime,
                                  int loopTime, LoopType loopType);
  /// Kills `tw` without completion at its first update after `checkTrans` is gone or inactive.
  static void CheckTween(fl::Tween& tw, fl::Node* checkTrans);
  /// Runs `delayToDo` once after `delayTime` s of tween time; bound to no node, not cancellable.
  /// A delay of 0 runs it on the next tween update.
  static void DelayToDo(std::function<void()> delayToDo, float delayTime);
};

}  // namespace flushline
