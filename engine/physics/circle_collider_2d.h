#pragma once
// CircleCollider2D: a circle around the offset.
#include "engine/physics/collider_2d.h"

namespace fl {

class CircleCollider2D : public Collider2D {
  FL_COMPONENT(CircleCollider2D)

  /// Node-local units (default 0.5), scaled by the larger of |scale x| and |scale y|. A
  /// negative radius is refused with an error line.
  float radius() const { return radius_; }
  void setRadius(float radius);
  ColliderShape shape() const override;

 protected:
  /// Field: "radius".
  void loadShape(const Fields& fields) override;

 private:
  float radius_ = 0.5f;
};

}  // namespace fl
