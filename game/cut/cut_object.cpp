/*
 * Starts a 1.5 s move when the node collides with a turn marker in level 20. Two flags remember
 * the turns made; onEnable clears both, which also lifts a bar set on the right turn from outside.
 */
#include "game/cut/cut_object.h"

#include "engine/physics/body_2d.h"
#include "game/cut/cut_context.h"
#include "game/shell/const.h"
#include "game/shell/game_manager.h"
#include "game/shell/tool_tweens.h"

namespace flushline {

void CutObject::onEnable() {
  rigidbody = getComponent<fl::Body2D>();
  fl::Node* root = fl::Node::findActive(Const::Root);
  gameManager = root ? root->getComponent<GameManager>() : nullptr;
  hasTurnLeft = hasTurnRight = false;
}

void CutObject::onCollisionEnter(fl::Node* other) {
  if (!other) return;
  originLev = CurrentOriginLev();
  if (originLev != 20) return;
  if (other->tag() == Const::TurnLeft && !hasTurnLeft) {
    ToolTweens::TweenMove(node(), {-0.416f, 18.165f, 0}, 1.5f, 1, fl::LoopType::Restart);
    // Set as the move starts, not when it ends, so renewed contact during the 1.5 s cannot start a
    // second tween.
    hasTurnLeft = true;
  } else if (other->tag() == Const::TurnRight && !hasTurnRight) {
    ToolTweens::TweenMove(node(), {-1.66f, -3.149f, 0}, 1.5f, 1, fl::LoopType::Restart);
    hasTurnRight = true;
  }
}

}  // namespace flushline
