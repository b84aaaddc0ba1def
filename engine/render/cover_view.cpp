/*
 * Turns the main camera's view size into a uniform x and y scale for the node, leaving its z scale
 * alone.
 */
#include "engine/render/cover_view.h"

#include <algorithm>

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/render/camera.h"

namespace fl {

float CoverView::coverScale(Vec2 view) const {
  if (!(size_.x > 0) || !(size_.y > 0)) return 1;
  // The larger ratio wins, so one side may overshoot: size 10 x 20 in a view of 15 x 20 gives 1.5,
  // a picture 15 x 30.
  return std::max({1.0f, view.x / size_.x, view.y / size_.y});
}

void CoverView::fit() {
  Camera* camera = Camera::main();
  if (!camera || !node()) return;
  float k = coverScale(camera->viewSize());
  node()->setLocalScale({k, k, node()->localScale().z});
}

void CoverView::load(const Fields& fields) {
  Vec3 s = fields.getVec3("size", {size_.x, size_.y, 0});
  if (!(s.x > 0) || !(s.y > 0)) {
    log::error("CoverView: size must be above 0; keeping " + std::to_string(size_.x) + " x " +
               std::to_string(size_.y));
    return;
  }
  size_ = {s.x, s.y};
}

}  // namespace fl
