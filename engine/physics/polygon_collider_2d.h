#pragma once
// PolygonCollider2D: a closed outline; concave outlines are split into triangles inside.
#include <vector>

#include "engine/physics/collider_2d.h"

namespace fl {

class PolygonCollider2D : public Collider2D {
  FL_COMPONENT(PolygonCollider2D)

  /// Node-local outline, either winding, at least 3 points (fewer is refused with an error
  /// line). A self-crossing outline falls back to its convex hull with an error line.
  const std::vector<Vec2>& points() const { return points_; }
  void setPoints(std::vector<Vec2> points);
  ColliderShape shape() const override;

 protected:
  /// Field: "points" [[x, y], ...].
  void loadShape(const Fields& fields) override;

 private:
  std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace fl
