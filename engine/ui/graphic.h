#pragma once
// Graphic: a UI component that draws inside its node's rect (Image, Text) and can be the target
// of pointer presses.
//
// The drawn colour is color() times the state tint that a Button sets for its pressed and
// disabled looks.
#include "engine/core/component.h"
#include "engine/core/tintable.h"
#include "engine/ui/canvas.h"

namespace fl {

class Painter;

/// What a graphic needs to draw itself.
struct UiDrawContext {
  Painter& painter;
  Affine2 nodeToScreen;  ///< the node's space to screen pixels
  float canvasScale;     ///< screen pixels per canvas unit
};

class Graphic : public Component, public Tintable {
 public:
  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  /// The colour's alpha, for fading clips.
  float alpha() const override { return color_.a; }
  void setAlpha(float a) override { color_.a = a < 0 ? 0 : (a > 1 ? 1 : a); }
  /// Takes presses (default true). Presses go to the topmost target under the pointer.
  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool on) { raycastTarget_ = on; }
  Color stateTint() const { return tint_; }
  void setStateTint(Color t) { tint_ = t; }
  /// color() times stateTint().
  Color drawnColor() const;

  /// The node's rect (see RectTransform::rectOf).
  Rect rect() const;
  virtual void draw(const UiDrawContext& context) const = 0;

 protected:
  /// Reads "color" and "raycastTarget".
  void loadGraphic(const Fields& fields);

 private:
  Color color_;
  Color tint_;
  bool raycastTarget_ = true;
};

}  // namespace fl
