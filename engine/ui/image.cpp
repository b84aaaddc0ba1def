/*
 * Draws a sprite or a plain colour as one quad or, when filled, as a triangle mesh. Both shapes
 * live in a unit square that draw() maps onto the node's rect and then to the screen, so the fill
 * code needs no sizes. load() only stores the native size request; awake() carries it out, so
 * fields must be loaded before then.
 */
#include "engine/ui/image.h"

#include <algorithm>

#include "engine/core/dump_info.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/render/painter.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/rect_transform.h"

namespace fl {

void Image::setSprite(std::string name) {
  sprite_.setName(std::move(name));
}

std::shared_ptr<const Sprite> Image::sprite() const {
  return sprite_.get(node(), "Image");
}

void Image::setNativeSize() {
  auto s = sprite();
  auto* rt = node() ? node()->getComponent<RectTransform>() : nullptr;
  if (!s || !rt) return;
  // A sprite 200 pixels wide at 50 pixels per unit gets k = 2 and a width of 400. Equal anchors
  // take the parent's size out of the sum in RectTransform::size().
  float k = 100.0f / s->pixelsPerUnit();
  rt->setAnchorMax(rt->anchorMin());
  rt->setSizeDelta({s->pixelWidth() * k, s->pixelHeight() * k});
}

void Image::setFillAmount(float amount) {
  // NaN is caught first because clamp's comparisons would all be false and hand it back.
  amount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

void Image::draw(const UiDrawContext& ctx) const {
  std::shared_ptr<const Bitmap> texture;
  // Only an image without a name goes on with a null texture. A named sprite that is not found
  // draws nothing, not a coloured box.
  if (!sprite_.name().empty()) {
    auto s = sprite();
    if (!s) return;
    texture = s->bitmap();
    if (!texture) return;
  }
  Rect r = rect();
  // Takes (0, 0) to the rect's min corner and (1, 1) to its max corner.
  Affine2 unitToScreen = ctx.nodeToScreen * Affine2{r.size.x, 0, r.min.x, 0, r.size.y, r.min.y};
  if (type_ == Type::Simple) {
    ctx.painter.quad(texture, unitToScreen, drawnColor());
    return;
  }
  FillShape shape = fillShape(method_, origin_, amount_, clockwise_);
  if (!shape.indices.empty())
    ctx.painter.mesh(texture, unitToScreen, shape.points, shape.indices, drawnColor());
}

void Image::awake() {
  if (nativeOnAwake_) setNativeSize();
}

void Image::load(const Fields& fields) {
  loadGraphic(fields);
  setSprite(fields.getString("sprite", sprite_.name()));
  std::string type = fields.getString("imageType", type_ == Type::Filled ? "Filled" : "Simple");
  // An unknown type is logged and leaves type_ as it was.
  if (type == "Filled")
    type_ = Type::Filled;
  else if (type == "Simple")
    type_ = Type::Simple;
  else
    log::error("Image: unknown type '" + type + "' (Simple or Filled)");
  if (fields.has("fillMethod")) {
    std::string m = fields.getString("fillMethod");
    if (m == "Horizontal")
      method_ = FillMethod::Horizontal;
    else if (m == "Vertical")
      method_ = FillMethod::Vertical;
    else if (m == "Radial360")
      method_ = FillMethod::Radial360;
    else
      log::error("Image: unknown fill method '" + m + "' (Horizontal, Vertical or Radial360)");
  }
  origin_ = fields.getInt("fillOrigin", origin_);
  setFillAmount(fields.getFloat("fillAmount", amount_));
  clockwise_ = fields.getBool("fillClockwise", clockwise_);
  nativeOnAwake_ = fields.getBool("setNativeSize", nativeOnAwake_);
}

void Image::describe(DumpInfo& info) const {
  if (!sprite_.name().empty()) info.sprite = sprite_.name();
  if (type_ == Type::Filled) info.fillAmount = amount_;
}

}  // namespace fl
