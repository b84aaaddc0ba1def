#pragma once
// Image: a sprite (or a plain colour when it has none) stretched over its node's rect.
//
// A filled image shows fillAmount (0..1) of itself: horizontally, vertically or as a radial
// sweep around its centre (see image_fill.h for the origins). Native size is the sprite's
// pixels times 100 / its pixels per unit, in canvas units.
//
// Scene data fields: "sprite", "color", "raycastTarget", "imageType" ("Simple" or "Filled"),
// "fillMethod" ("Horizontal", "Vertical", "Radial360"), "fillOrigin", "fillAmount" (1),
// "fillClockwise" (true), "setNativeSize" (applied when first active).
#include <memory>
#include <string>

#include "engine/render/sprite_by_name.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image_fill.h"

namespace fl {

class Sprite;

class Image : public Graphic {
  FL_COMPONENT(Image)
 public:
  enum class Type { Simple, Filled };

  const std::string& spriteName() const { return sprite_.name(); }
  /// The library sprite of that name; "" shows the plain colour. Unknown names log once when
  /// drawn and show nothing.
  void setSprite(std::string name);
  std::shared_ptr<const Sprite> sprite() const;
  /// Sizes the rect to the sprite's native size (anchors collapsed to anchorMin); no sprite,
  /// no change.
  void setNativeSize();

  Type type() const { return type_; }
  void setType(Type t) { type_ = t; }
  FillMethod fillMethod() const { return method_; }
  void setFillMethod(FillMethod m) { method_ = m; }
  int fillOrigin() const { return origin_; }
  void setFillOrigin(int o) { origin_ = o; }
  float fillAmount() const { return amount_; }
  /// Clamped to 0..1.
  void setFillAmount(float amount);
  bool fillClockwise() const { return clockwise_; }
  void setFillClockwise(bool cw) { clockwise_ = cw; }

  void draw(const UiDrawContext& context) const override;
  void awake() override;
  void load(const Fields& fields) override;
  /// The sprite name, and the fill amount of a filled image.
  void describe(DumpInfo& info) const override;

 private:
  SpriteByName sprite_;
  Type type_ = Type::Simple;
  FillMethod method_ = FillMethod::Radial360;
  int origin_ = 0;
  float amount_ = 1;
  bool clockwise_ = true;
  bool nativeOnAwake_ = false;
};

}  // namespace fl
