/*
 * Combines colour and state tint channel by channel, alpha included, and gives drawable components
 * their rect and the field loading they share.
 */
#include "engine/ui/graphic.h"

#include "engine/core/fields.h"
#include "engine/ui/rect_transform.h"

namespace fl {

Color Graphic::drawnColor() const {
  return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
}

Rect Graphic::rect() const {
  return node() ? RectTransform::rectOf(*node()) : Rect{};
}

// Passes the present values as defaults.
void Graphic::loadGraphic(const Fields& fields) {
  color_ = fields.getColor("color", color_);
  raycastTarget_ = fields.getBool("raycastTarget", raycastTarget_);
}

}  // namespace fl
