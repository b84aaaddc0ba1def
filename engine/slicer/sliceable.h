#pragma once
// Sliceable: makes a node cuttable along a straight line.
//
// Put it on a node that has a SpriteRenderer, a Body2D and a collider (box, circle or polygon;
// a circle counts as a 24-sided polygon). sliceAlong(a, b) cuts the node when the world segment
// a-b crosses its outline completely (enters and leaves; a segment that ends inside cuts
// nothing there). The node is replaced by two or more pieces (more when a concave outline is
// crossed several times). Each piece is a copy of the node (Node::instantiate under the same
// parent at the same local transform: same name, tag, components and children), whose
//  - sprite draws only its part of the picture (a textured polygon with the original's texture
//    coordinates, so the picture neither moves nor stretches),
//  - collider is a PolygonCollider2D of the piece's outline, kept 7.5 mm back from the cut so
//    that the pieces do not push each other apart (the node's own box, circle or polygon
//    colliders are removed; trigger, friction and bounciness are kept),
//  - body keeps type, gravity scale, velocity and angular velocity, and its mass is the
//    original's mass times the piece's share of the area.
// The original leaves the simulation at once (body not simulated, colliders disabled) and is
// destroyed at the end of the frame (Node::destroy); until then it slices no more. Pieces are
// Sliceable again unless their area is below minArea().
//
// Scene data fields: "pushApart" (metres per second), "minArea" (square world units).
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace fl {

class Sliceable : public Component {
  FL_COMPONENT(Sliceable)
 public:
  /// Cuts along the world segment a-b with this component's pushApart() speed; true when the
  /// node was replaced by pieces. False (nothing changes) when the segment does not cross the
  /// outline completely, the node has no collider, is too small, disabled or already cut.
  bool sliceAlong(Vec2 a, Vec2 b);
  /// The same with an explicit push-apart speed (metres per second; 0 for none).
  bool sliceAlong(Vec2 a, Vec2 b, float pushApartSpeed);
  /// True when sliceAlong(a, b) would cut (reads only; nothing changes).
  bool crossedBy(Vec2 a, Vec2 b) const;

  /// The pieces made by this component's cut (empty before one). The handles read null once a
  /// piece is destroyed; the original itself is gone after the frame of the cut.
  const std::vector<Ref<Node>>& lastPieces() const { return lastPieces_; }
  /// True once this node has been cut (it is then waiting for its end-of-frame destruction).
  bool wasSliced() const { return sliced_; }

  /// Speed in metres per second added to each piece away from the cut line (default 0: off).
  float pushApart() const { return pushApart_; }
  void setPushApart(float metresPerSecond) {
    pushApart_ = metresPerSecond < 0 ? 0 : metresPerSecond;
  }
  /// Nodes whose outline has less area than this (square world units, default 0.01) are not cut.
  float minArea() const { return minArea_; }
  void setMinArea(float squareUnits) { minArea_ = squareUnits < 0 ? 0 : squareUnits; }

  /// The collider's outline in world units, counter-clockwise; empty without an enabled
  /// collider (so also once the node has been cut).
  std::vector<Vec2> worldOutline() const;
  /// Area of the outline in square world units (0 without a collider).
  float area() const;

  void load(const Fields& fields) override;
  /// "pieces": the number of pieces of its cut (0 before), "area".
  void describe(DumpInfo& info) const override;
  void onEnable() override;
  void onDisable() override;
  /// Logs an error once when the node has no collider to cut (box, circle or polygon).
  void start() override;

  /// Enabled Sliceables on active nodes, oldest first (a snapshot; the controller's list).
  static std::vector<Sliceable*> allEnabled();

 private:
  std::vector<Ref<Node>> lastPieces_;
  float pushApart_ = 0;
  float minArea_ = 0.01f;
  bool sliced_ = false;
};

}  // namespace fl
