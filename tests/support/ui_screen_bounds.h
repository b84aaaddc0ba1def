#pragma once
// Test support: where a UI node's rect lies on the screen, and whether two screen boxes overlap.
#include <algorithm>

#include "engine/core/node.h"
#include "engine/render/screen_bounds.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace fl::test {

/// A UI node's rect in screen pixels (origin bottom left).
inline ScreenBounds uiScreenBounds(Node& n) {
  Affine2 m = Canvas::of(n)->nodeToScreen(n);
  Rect r = RectTransform::rectOf(n);
  Vec2 a = m.apply(r.min), b = m.apply(r.max());
  return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

/// True when the two boxes share more than an edge.
inline bool overlap(const ScreenBounds& a, const ScreenBounds& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

}  // namespace fl::test
