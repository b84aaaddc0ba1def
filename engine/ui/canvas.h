#pragma once
// Canvas: the root of a screen-space UI, drawn over the world.
//
// Canvas units come from the design resolution (1080 x 1920 by default): the canvas is scaled by
// scaleFactor() so that the design width (match 0), the design height (match 1) or a blend in
// between (log scale) fills the screen; or, expanding, so that the whole design fits and the
// screen's spare length is added to the canvas across or along (a portrait design on every
// phone and tablet shape, nothing of it ever outside the screen). The canvas rect is the whole
// screen in canvas units, centred on the canvas node. Canvases draw in sortingOrder, then hierarchy
// order; a canvas under another canvas is drawn as part of it.
//
// Scene data fields: "referenceResolution" ([1080, 1920]), "matchWidthOrHeight" (0),
// "screenMatchMode" ("matchWidthOrHeight" or "expand"), "sortingOrder" (0).
#include <vector>

#include "engine/core/component.h"

namespace fl {

/// An axis-aligned rectangle: its bottom-left corner and its size.
struct Rect {
  Vec2 min, size;
  Vec2 max() const { return min + size; }
  bool contains(Vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
};

class Canvas : public Component {
  FL_COMPONENT(Canvas)
 public:
  Vec2 referenceResolution() const { return reference_; }
  void setReferenceResolution(Vec2 r);
  float matchWidthOrHeight() const { return match_; }
  void setMatchWidthOrHeight(float m);
  /// Expanding: the whole design fits the screen (matchWidthOrHeight is then not used).
  bool expands() const { return expand_; }
  void setExpands(bool expand) { expand_ = expand; }
  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int order) { sortingOrder_ = order; }

  /// Screen pixels per canvas unit for a screen of that size.
  float scaleFactor(int screenWidth, int screenHeight) const;
  /// For the application's screen size.
  float scaleFactor() const;
  /// The screen in canvas units.
  Vec2 size() const;
  /// The canvas rect in the canvas node's space (centred on it).
  Rect rect() const;
  /// The canvas node's space to screen pixels (origin at the bottom left).
  Affine2 canvasToScreen() const;
  /// A node's local space to screen pixels, for a node at or under this canvas.
  Affine2 nodeToScreen(const Node& node) const;

  /// Root canvases (no canvas above them) enabled on active nodes, in drawing order.
  static std::vector<Canvas*> rootCanvases();
  /// The nearest canvas at or above the node, or null.
  static Canvas* of(const Node& node);

  void onEnable() override;
  void onDisable() override;
  void load(const Fields& fields) override;

 private:
  Vec2 reference_{1080, 1920};
  float match_ = 0;
  bool expand_ = false;
  int sortingOrder_ = 0;
};

}  // namespace fl
