/*
 * Guards the outline of a polygon collider: a replacement from code or from loaded fields is taken
 * whole or refused, so points_ never falls below three points.
 */
#include "engine/physics/polygon_collider_2d.h"

#include <cmath>

#include "engine/physics/field_reading.h"

namespace fl {

void PolygonCollider2D::setPoints(std::vector<Vec2> points) {
  if (points.size() < 3) return fields::error(*this, "a polygon needs at least 3 points");
  for (Vec2 p : points)
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
      return fields::error(*this, "polygon points must be finite");
  points_ = std::move(points);
  changed();
}

ColliderShape PolygonCollider2D::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Polygon;
  s.points = points_;
  return s;
}

void PolygonCollider2D::loadShape(const Fields& f) {
  // Reading into a local list first means a missing or unreadable field leaves the current outline
  // as it was.
  std::vector<Vec2> pts;
  if (!f.has("points") || !fields::readPoints(f, "points", *this, pts)) return;
  if (pts.size() < 3) return fields::error(*this, "\"points\" has fewer than 3 points; kept");
  points_ = std::move(pts);
}

}  // namespace fl
