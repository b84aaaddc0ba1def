/*
 * Checks and stores a box's size and hands it out as a ColliderShape; a refused size leaves the
 * old one in place.
 */
#include "engine/physics/box_collider_2d.h"

#include <cmath>

#include "engine/physics/field_reading.h"

namespace fl {

void BoxCollider2D::setSize(Vec2 size) {
  if (!(size.x >= 0 && size.y >= 0) || !std::isfinite(size.x) || !std::isfinite(size.y))
    return fields::error(*this, "box size must be finite and not negative");
  size_ = size;
  changed();
}

ColliderShape BoxCollider2D::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.size = size_;
  return s;
}

void BoxCollider2D::loadShape(const Fields& f) {
  // An absent field reads as success, so starting from size_ keeps the current size.
  Vec2 size = size_;
  if (!fields::readVec2(f, "size", *this, size)) return;
  if (size.x < 0 || size.y < 0) return fields::error(*this, "\"size\" is negative; kept 1 x 1");
  size_ = size;
}

}  // namespace fl
