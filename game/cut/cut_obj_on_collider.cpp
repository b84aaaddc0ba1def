/*
 * Turns the node's own body static on contact with a node tagged Const::TopSide; without a Body2D
 * the contact changes nothing.
 */
#include "game/cut/cut_obj_on_collider.h"

#include "engine/core/node.h"
#include "engine/physics/body_2d.h"
#include "game/shell/const.h"

namespace flushline {

void CutObjOnCollider::onCollisionEnter(fl::Node* other) {
  if (!other || node()->name() == "upSum" || other->tag() != Const::TopSide) return;
  if (auto* body = getComponent<fl::Body2D>()) body->setBodyType(fl::BodyType::Static);
}

}  // namespace flushline
