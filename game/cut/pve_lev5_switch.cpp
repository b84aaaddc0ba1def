/*
 * Turns the first accepted trigger contact into two tweens, one on the switch's own node and one
 * on a block looked up by name two levels above it.
 */
#include "game/cut/pve_lev5_switch.h"

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "game/shell/tool_tweens.h"

namespace flushline {

void pveLev5_Switch::onTriggerEnter(fl::Node* other) {
  if (!canCheck || !other) return;
  const std::string& name = other->name();
  if (name == "base" || name == "switchBase" || name == "GameSpace") return;
  // Cleared before the block lookup, so a switch without a block still sinks and counts as
  // pressed, and later contacts start no second tween.
  canCheck = false;
  fl::Vec3 p = node()->position();
  ToolTweens::TweenMove(node(), {p.x, -9.988f, p.z}, 0.5f, 1, fl::LoopType::Restart);
  fl::Node* grand = node()->parent() ? node()->parent()->parent() : nullptr;
  fl::Node* block = grand ? grand->find("redKuai") : nullptr;
  if (!block) {
    fl::log::error("Switch " + node()->path() + " finds no redKuai under its grandparent.");
    return;
  }
  fl::Vec3 local = block->localPosition();
  // The block's local x and z are taken as world coordinates.
  ToolTweens::TweenMove(block, {local.x, -6, local.z}, 1.5f, 1, fl::LoopType::Restart);
}

}  // namespace flushline
