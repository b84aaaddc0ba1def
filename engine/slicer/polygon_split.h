#pragma once
// Splitting a simple polygon along a straight segment.
//
// The line through a and b meets the outline in crossing points; between two neighbouring
// crossings the line runs either inside or outside the polygon. Every inside stretch ("chord")
// that lies wholly within the segment is cut; a stretch that the segment enters but does not
// leave (or leaves but never entered) is not. One chord gives two pieces, k chords k + 1. A
// segment through a vertex counts that vertex as a crossing. Points closer to the line than a
// tolerance (1e-5 of the polygon's size) count as on it, so grazing a corner cuts nothing.
#include <vector>

#include "engine/core/math.h"
#include "engine/slicer/polygon_math.h"

namespace fl::polygon {

struct SplitResult {
  /// Counter-clockwise pieces without repeated or collinear points; empty when nothing is cut.
  std::vector<Outline> pieces;
  /// Pieces dropped because their area was below `dropArea` (slivers).
  int dropped = 0;
};

/// Cuts `outline` (either winding, simple) along the segment a-b. Pieces with less area than
/// `dropArea` are dropped; when fewer than two pieces remain nothing is cut.
SplitResult split(const Outline& outline, Vec2 a, Vec2 b, float dropArea = 1e-6f);
/// True when split() would cut (at least one chord lies within the segment).
bool crosses(const Outline& outline, Vec2 a, Vec2 b);

}  // namespace fl::polygon
