/*
 * Stores an open chain of points and hands out a copy of it as a ColliderShape; a refused list
 * leaves the old chain.
 */
#include "engine/physics/edge_collider_2d.h"

#include <cmath>

#include "engine/physics/field_reading.h"

namespace fl {

void EdgeCollider2D::setPoints(std::vector<Vec2> points) {
  if (points.size() < 2) return fields::error(*this, "an edge needs at least 2 points");
  for (Vec2 p : points)
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
      return fields::error(*this, "edge points must be finite");
  points_ = std::move(points);
  changed();
}

ColliderShape EdgeCollider2D::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Edge;
  s.points = points_;
  return s;
}

void EdgeCollider2D::loadShape(const Fields& f) {
  std::vector<Vec2> pts;
  // readPoints() also returns true for an absent field, which would leave pts empty and log an
  // error below, so has() is asked first.
  if (!f.has("points") || !fields::readPoints(f, "points", *this, pts)) return;
  if (pts.size() < 2) return fields::error(*this, "\"points\" has fewer than 2 points; kept");
  points_ = std::move(pts);
}

}  // namespace fl
