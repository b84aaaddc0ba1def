/*
 * Starts a single local-space tween on enabling, timed by the distance still to go.
 */
#include "game/cut/red_kuai_move.h"

#include <cmath>

#include "engine/core/fields.h"
#include "engine/core/node.h"
#include "engine/tween/tween.h"

namespace flushline {

void RedKuaiMove::load(const fl::Fields& f) {
  tarLocalPos = f.getVec3("tarLocalPos", tarLocalPos);
}

// Straight-line distance, so a slide from (0, 0, 0) to (3, 4, 0) covers 5 units and takes 0.75 s.
float RedKuaiMove::MoveSeconds(fl::Vec3 from, fl::Vec3 to) {
  float dx = to.x - from.x, dy = to.y - from.y, dz = to.z - from.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz) / 10 * 1.5f;
}

void RedKuaiMove::onEnable() {
  fl::Tween::moveLocal(node(), tarLocalPos, MoveSeconds(node()->localPosition(), tarLocalPos));
}

}  // namespace flushline
