/*
 * Makes the spring's own body dynamic on the first contact event with a dynamic body; static and
 * kinematic bodies leave openCheck set, so the spring keeps waiting.
 */
#include "game/cut/level33_tan_huang.h"

#include "engine/core/fields.h"
#include "engine/physics/body_2d.h"

namespace flushline {

void Level33_tanHuang::load(const fl::Fields& f) {
  openCheck = f.getBool("openCheck", openCheck);
}

void Level33_tanHuang::release(fl::Node* other) {
  if (!openCheck || !other) return;
  auto* theirs = other->getComponent<fl::Body2D>();
  if (!theirs || theirs->bodyType() != fl::BodyType::Dynamic) return;
  if (auto* mine = getComponent<fl::Body2D>()) mine->setBodyType(fl::BodyType::Dynamic);
  openCheck = false;
}

}  // namespace flushline
