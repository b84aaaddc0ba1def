#pragma once
// EdgeCollider2D: an open chain of line segments, solid from both sides, with no area (point
// queries never find it; ray casts do).
#include <vector>

#include "engine/physics/collider_2d.h"

namespace fl {

class EdgeCollider2D : public Collider2D {
  FL_COMPONENT(EdgeCollider2D)

  /// Node-local chain, at least 2 points (fewer is refused with an error line). Points closer
  /// than 5 mm to the previous one are dropped.
  const std::vector<Vec2>& points() const { return points_; }
  void setPoints(std::vector<Vec2> points);
  ColliderShape shape() const override;

 protected:
  /// Field: "points" [[x, y], ...].
  void loadShape(const Fields& fields) override;

 private:
  std::vector<Vec2> points_{{-0.5f, 0}, {0.5f, 0}};
};

}  // namespace fl
