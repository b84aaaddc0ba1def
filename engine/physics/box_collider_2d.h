#pragma once
// BoxCollider2D: an axis-aligned box in the node's local space, centred on the offset.
#include "engine/physics/collider_2d.h"

namespace fl {

class BoxCollider2D : public Collider2D {
  FL_COMPONENT(BoxCollider2D)

  /// Full width and height in node-local units (default 1 x 1). A zero size is allowed and
  /// touches nothing; a negative size is refused with an error line.
  Vec2 size() const { return size_; }
  void setSize(Vec2 size);
  ColliderShape shape() const override;

 protected:
  /// Field: "size" [w, h].
  void loadShape(const Fields& fields) override;

 private:
  Vec2 size_{1, 1};
};

}  // namespace fl
