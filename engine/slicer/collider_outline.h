#pragma once
// ColliderOutline: draws the outline of its node's collider (box, circle, polygon or edge) as a
// line, just above the node's sprite. A width of 0 draws nothing.
//
// Scene data fields: "lineWidth" (world units), "color".
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace fl {

class ColliderOutline : public Component {
  FL_COMPONENT(ColliderOutline)
 public:
  ColliderOutline();
  /// Full width in world units (default 0.05); 0 draws nothing.
  float lineWidth() const { return lineWidth_; }
  void setLineWidth(float worldUnits) { lineWidth_ = worldUnits < 0 ? 0 : worldUnits; }
  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }

  void load(const Fields& fields) override;
  /// "lineWidth".
  void describe(DumpInfo& info) const override;

 private:
  float lineWidth_ = 0.05f;
  Color color_{0.2f, 1, 0.3f, 1};
};

}  // namespace fl
