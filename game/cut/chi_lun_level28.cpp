/*
 * Spins the node without end from start() and pushes touching bodies sideways. One flag, read from
 * the node name in start(), sets the sign of both turn and push, so a later rename changes
 * neither.
 */
#include "game/cut/chi_lun_level28.h"

#include "engine/core/node.h"
#include "engine/physics/body_2d.h"
#include "engine/tween/tween.h"
#include "game/cut/cut_level_table.h"

namespace flushline {

void chiLun_Level28::start() {
  std::vector<std::string> parts = SplitName(node()->name());
  isShun = parts.size() > 1 && parts[1].find("Shun") != std::string::npos;
  fl::Tween::rotateLocal(node(), {0, 0, isShun ? 360.0f : -360.0f}, 4, fl::RotateMode::FullTurn)
      .setLoops(-1, fl::LoopType::Restart)
      .setEase(fl::Ease::Linear);
}

void chiLun_Level28::onCollisionEnter(fl::Node* other) {
  auto* body = other ? other->getComponent<fl::Body2D>() : nullptr;
  if (body) body->addForce({isShun ? 60.0f : -60.0f, 0}, fl::ForceMode::Force);
}

}  // namespace flushline
