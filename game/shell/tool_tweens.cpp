/*
 * Builds linear tweens that end with their node, and a delayed call made from a tween. The three
 * Tween functions differ only in the tween they create; finish then gives each the same easing,
 * loops and guard.
 */
#include "game/shell/tool_tweens.h"

#include "engine/core/node.h"

namespace flushline {

namespace {
fl::Tween finish(fl::Tween tw, fl::Node* trans, int loopTime, LoopType loopType) {
  tw.setEase(fl::Ease::Linear).setLoops(loopTime, loopType);
  ToolTweens::CheckTween(tw, trans);
  return tw;
}
}  // namespace

fl::Tween ToolTweens::TweenMove(fl::Node* trans, fl::Vec3 targetPos, float moveTime, int loopTime,
                                LoopType loopType) {
  return finish(fl::Tween::move(trans, targetPos, moveTime), trans, loopTime, loopType);
}

fl::Tween ToolTweens::TweenLocalMove(fl::Node* trans, fl::Vec3 targetLocalPos, float moveTime,
                                     int loopTime, LoopType loopType) {
  return finish(fl::Tween::moveLocal(trans, targetLocalPos, moveTime), trans, loopTime, loopType);
}

fl::Tween ToolTweens::TweenLocalRota(fl::Node* trans, fl::Vec3 targetLocalRota, float moveTime,
                                     int loopTime, LoopType loopType) {
  return finish(fl::Tween::rotateLocal(trans, targetLocalRota, moveTime, fl::RotateMode::Shortest),
                trans, loopTime, loopType);
}

void ToolTweens::CheckTween(fl::Tween& tw, fl::Node* checkTrans) {
  // Checked before each update, so the node stops exactly where it was when it left the scene.
  fl::Ref<fl::Node> ref(checkTrans);
  // The lambda outlives this call, so it holds a Ref and asks it for the node at every check
  // instead of keeping a raw pointer to a node that may be destroyed.
  tw.setGuard([ref] {
    fl::Node* n = ref.get();
    return n && n->activeInHierarchy();
  });
}

// The tween runs from 0 to 0, so its value is of no interest: only its duration and completion
// count. Both lambdas share the counter, which keeps it alive after this function returns.
void ToolTweens::DelayToDo(std::function<void()> delayToDo, float delayTime) {
  auto counter = std::make_shared<int>(0);
  fl::Tween::toInt([counter] { return *counter; }, [counter](int v) { *counter = v; }, 0, delayTime)
      .onComplete(std::move(delayToDo));
}

}  // namespace flushline
