#pragma once
// RectTransform: the rectangle of a UI node, laid out against its parent's rectangle.
//
// The node's local position stays the truth (canvas units in the parent's space, measured from
// the parent's pivot), so tweens of UI nodes move them. anchoredPosition is that position
// measured from the anchor reference point instead: the point between the anchors picked by
// this node's pivot. When the parent's rectangle changes size (a new screen size), layout()
// moves the node so that its anchored position stays.
//
// size = (anchorMax - anchorMin) * parent size + sizeDelta; the rect spans -pivot * size to
// (1 - pivot) * size around the node. A node that carries an enabled Canvas has the canvas
// rect whatever its RectTransform says. A parent without a RectTransform or Canvas counts as an
// empty rectangle at its origin.
//
// A covering rect keeps the shape of its sizeDelta and grows with the parent until it covers
// the parent's whole rectangle (a background on any screen shape); its anchors are not used.
//
// Scene data fields: "anchorMin", "anchorMax", "pivot" ([0.5, 0.5] each), "sizeDelta"
// ([100, 100]), "anchoredPosition" (applied when the node first becomes active), "cover"
// (false).
#include "engine/core/component.h"
#include "engine/ui/canvas.h"

namespace fl {

class RectTransform : public Component {
  FL_COMPONENT(RectTransform)
 public:
  Vec2 anchorMin() const { return anchorMin_; }
  void setAnchorMin(Vec2 a) { anchorMin_ = a; }
  Vec2 anchorMax() const { return anchorMax_; }
  void setAnchorMax(Vec2 a) { anchorMax_ = a; }
  Vec2 pivot() const { return pivot_; }
  /// Changes the pivot keeping the node where it is (the rect moves around it).
  void setPivot(Vec2 p) { pivot_ = p; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  void setSizeDelta(Vec2 s) { sizeDelta_ = s; }

  bool covers() const { return cover_; }
  void setCovers(bool cover) { cover_ = cover; }

  /// Canvas units from the anchor reference point.
  Vec2 anchoredPosition() const;
  void setAnchoredPosition(Vec2 p);
  /// The size in canvas units.
  Vec2 size() const;
  /// The rect in the node's own space.
  Rect rect() const;

  /// Keeps the anchored position when the parent's rectangle changed since the last layout.
  void layout();

  /// The rectangle of any node in its own space (RectTransform, Canvas, or empty).
  static Rect rectOf(const Node& node);

  void awake() override;
  void load(const Fields& fields) override;
  /// "screenRect": the rect in screen pixels ("left bottom right top", origin at the bottom
  /// left) for a node under a canvas.
  void describe(DumpInfo& info) const override;

 private:
  Vec2 reference() const;
  Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_{100, 100};
  Vec2 loadedAnchored_;
  bool hasLoadedAnchored_ = false;
  bool cover_ = false;
  // The reference point and parent at the last layout.
  Vec2 lastReference_;
  const Node* lastParent_ = nullptr;
  bool laidOut_ = false;
};

}  // namespace fl
