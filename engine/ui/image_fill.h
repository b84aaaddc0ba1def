#pragma once
// The part of an image a fill shows, as triangles over the unit square (0..1, y up).
#include <vector>

#include "engine/core/math.h"

namespace fl {

enum class FillMethod { Horizontal, Vertical, Radial360 };

/// fillOrigin: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0 bottom,
/// 1 right, 2 top, 3 left (the direction the sweep starts from, seen from the centre).
struct FillShape {
  std::vector<Vec2> points;
  std::vector<int> indices;
};

/// The region for `amount` (clamped to 0..1); empty at 0, the whole square at 1. Radial fills
/// sweep clockwise when `clockwise` is true. An origin outside the method's range counts as 0.
FillShape fillShape(FillMethod method, int origin, float amount, bool clockwise);

}  // namespace fl
