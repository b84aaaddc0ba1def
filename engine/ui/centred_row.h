#pragma once
// CentredRow: lays its active children with a RectTransform side by side, left to right in
// child order, the whole row centred on the node's own origin (a number of one digit sits where
// the middle of two would). Each child takes its rect's width times its x scale, with `spacing`
// canvas units between neighbours; children keep their y. The UI lays rows out after the rects,
// before every draw and every pointer step.
//
// Scene data fields: "spacing" (0).
#include "engine/core/component.h"

namespace fl {

class CentredRow : public Component {
  FL_COMPONENT(CentredRow)
 public:
  float spacing() const { return spacing_; }
  void setSpacing(float s) { spacing_ = s; }
  /// Moves the active children into their places now.
  void arrange();
  void load(const Fields& fields) override;

 private:
  float spacing_ = 0;
};

}  // namespace fl
