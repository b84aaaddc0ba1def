/*
 * Keeps a circle's radius finite and at least 0, and hands it out as a ColliderShape.
 */
#include "engine/physics/circle_collider_2d.h"

#include <cmath>

#include "engine/physics/field_reading.h"

namespace fl {

void CircleCollider2D::setRadius(float radius) {
  if (!(radius >= 0) || !std::isfinite(radius))
    return fields::error(*this, "radius must be finite and not negative");
  radius_ = radius;
  changed();
}

ColliderShape CircleCollider2D::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Circle;
  s.radius = radius_;
  return s;
}

void CircleCollider2D::loadShape(const Fields& f) {
  // radius_ is written only when the read succeeds; load() calls changed() afterwards.
  fields::readFloat(f, "radius", *this, radius_, 0);
}

}  // namespace fl
