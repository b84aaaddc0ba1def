#pragma once
// SlicerController: cuts Sliceables with swipes of the primary pointer.
//
// While enabled it follows World::pointer() (screen pixels to world units through the main
// camera): a press records the start; while the pointer is held it draws the swipe line from the
// press point to the current point; the release cuts, along the straight segment from the press
// point to the release point, every enabled Sliceable the segment crosses (the list is taken
// before cutting, so new pieces are not cut again by the same swipe). A swipe shorter than
// minSwipeLength() cuts nothing. Disabling the controller (or deactivating its node) during a
// swipe cancels it: the line goes and the later release cuts nothing. Without a main camera
// nothing happens.
//
// The line is drawn through a world draw hook (no child node or extra component is added): a
// light core over a dark edge, so that it stands out on light and dark pictures alike.
//
// Scene data fields: "sliceType" ("Linear"), "pushApart" (bool), "lineColor", "lineWidth",
// "edgeColor", "edgeWidth".
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace fl {

/// How a swipe cuts: Linear cuts along the straight segment from press to release.
enum class SliceType { Linear };

class SlicerController : public Component {
  FL_COMPONENT(SlicerController)
 public:
  SlicerController();
  SlicerController(const SlicerController& other);
  ~SlicerController() override;

  /// The most recently created controller that is still alive; null when none.
  static SlicerController* shared();

  SliceType sliceType() const { return sliceType_; }
  void setSliceType(SliceType type) { sliceType_ = type; }
  /// When on, pieces move apart from the cut line at pushApartSpeed() (default off).
  bool pushApart() const { return pushApart_; }
  void setPushApart(bool on) { pushApart_ = on; }
  /// Metres per second given to each piece away from the line when pushApart is on (default 1).
  float pushApartSpeed() const { return pushSpeed_; }
  void setPushApartSpeed(float metresPerSecond) { pushSpeed_ = metresPerSecond; }

  /// Swipe line colour (default white) and full width in world units (default 0.14).
  Color lineColor() const { return lineColor_; }
  void setLineColor(Color c) { lineColor_ = c; }
  float lineWidth() const { return lineWidth_; }
  void setLineWidth(float worldUnits) { lineWidth_ = worldUnits < 0 ? 0 : worldUnits; }
  /// The dark edge drawn under the line: its colour (default a dark brown, alpha 0.85) and how
  /// far it shows on each side of the line, in world units (default 0.06; 0 for none).
  Color edgeColor() const { return edgeColor_; }
  void setEdgeColor(Color c) { edgeColor_ = c; }
  float edgeWidth() const { return edgeWidth_; }
  void setEdgeWidth(float worldUnits) { edgeWidth_ = worldUnits < 0 ? 0 : worldUnits; }
  /// Draw order of the line among world sprites (default 1000: on top).
  int lineSortingOrder() const { return lineOrder_; }
  void setLineSortingOrder(int order) { lineOrder_ = order; }
  /// Swipes shorter than this (world units, default 0.1) cut nothing.
  float minSwipeLength() const { return minSwipe_; }
  void setMinSwipeLength(float worldUnits) { minSwipe_ = worldUnits; }

  /// True between a press and its release (or a cancel).
  bool swiping() const { return swiping_; }
  /// World points of the current swipe (press point, current point); meaningful while swiping.
  Vec2 swipeStart() const { return start_; }
  Vec2 swipeEnd() const { return end_; }
  /// Every piece made by the last swipe that cut something.
  const std::vector<Ref<Node>>& lastPieces() const { return lastPieces_; }

  /// Cuts along a-b what it crosses now, as a release would; returns the number of nodes cut.
  int sliceAlong(Vec2 a, Vec2 b);

  void update() override;
  void onDisable() override;
  void load(const Fields& fields) override;
  /// "enabled", "swiping" ("True"/"False"), "sliceType".
  void describe(DumpInfo& info) const override;

 private:
  SliceType sliceType_ = SliceType::Linear;
  bool pushApart_ = false;
  float pushSpeed_ = 1;
  Color lineColor_{1, 1, 1, 1};
  float lineWidth_ = 0.14f;
  Color edgeColor_{0.29f, 0.16f, 0.1f, 0.85f};
  float edgeWidth_ = 0.06f;
  int lineOrder_ = 1000;
  float minSwipe_ = 0.1f;
  bool swiping_ = false;
  Vec2 start_, end_;
  std::vector<Ref<Node>> lastPieces_;
};

}  // namespace fl
