#pragma once
// Ear-clipping triangulation of a simple polygon (concave allowed, either winding).
#include <vector>

#include "engine/core/math.h"

namespace fl::polygon {

/// Triangles as index triples into `outline` (counter-clockwise): n - 2 for n points, fewer
/// when some points lie on a straight line between their neighbours.
/// False (and `indices` empty) when the outline has fewer than 3 points or no ear can be cut
/// (self-crossing outlines).
bool triangulate(const std::vector<Vec2>& outline, std::vector<int>& indices);

}  // namespace fl::polygon
