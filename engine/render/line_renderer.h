#pragma once
// LineRenderer: a thick polyline through points, drawn with round joins and caps.
//
// Width and colour go from start to end along the line's length. Points are world units when
// useWorldSpace is true (the default), else node-local. A line with fewer than two points draws
// nothing.
//
// Scene data fields: "positions" ([[x, y, z], ...]), "color" (both ends), "startColor",
// "endColor", "width" (both ends), "startWidth", "endWidth", "useWorldSpace", "sortingOrder".
#include <vector>

#include "engine/core/component.h"

namespace fl {

class LineRenderer final : public Component {
  FL_COMPONENT(LineRenderer)
 public:
  int positionCount() const { return static_cast<int>(points_.size()); }
  /// Shrinks (0 empties the line) or grows with points at the origin; below 0 is taken as 0.
  void setPositionCount(int count);
  /// Point i; the origin with an error line when i is out of range.
  Vec3 getPosition(int index) const;
  /// Sets point i; out of range logs an error and changes nothing.
  void setPosition(int index, Vec3 point);
  void setPositions(std::vector<Vec3> points) { points_ = std::move(points); }
  const std::vector<Vec3>& positions() const { return points_; }
  /// The points in world units, whatever useWorldSpace says.
  std::vector<Vec3> worldPositions() const;

  Color startColor() const { return startColor_; }
  void setStartColor(Color c) { startColor_ = c; }
  Color endColor() const { return endColor_; }
  void setEndColor(Color c) { endColor_ = c; }
  /// Widths in world units.
  float startWidth() const { return startWidth_; }
  void setStartWidth(float w) { startWidth_ = w; }
  float endWidth() const { return endWidth_; }
  void setEndWidth(float w) { endWidth_ = w; }
  bool useWorldSpace() const { return useWorldSpace_; }
  void setUseWorldSpace(bool world) { useWorldSpace_ = world; }
  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int order) { sortingOrder_ = order; }

  void load(const Fields& fields) override;
  /// The points in world units.
  void describe(DumpInfo& info) const override;

 private:
  std::vector<Vec3> points_;
  Color startColor_, endColor_;
  float startWidth_ = 0.1f, endWidth_ = 0.1f;
  bool useWorldSpace_ = true;
  int sortingOrder_ = 0;
};

}  // namespace fl
