#pragma once
// Thick polylines as triangles: one quad per segment, a disc at each end (round caps) and, at
// every point between, the slice of a disc that fills the outer side of the turn (round joins
// that draw nothing twice there). Width and colour are interpolated along the length.
// (Where segments overlap, inside a sharp turn, a translucent colour blends twice.)
#include <vector>

#include "engine/render/render_backend.h"

namespace fl {

struct PolylineStyle {
  float startWidth = 1, endWidth = 1;  ///< full widths in the points' units
  Color startColor, endColor;
  /// Disc segments for a radius of r units: clamp(r * discDetail, 8, 48).
  float discDetail = 1.5f;
};

/// Appends the triangles of the line through `points` (consecutive duplicates ignored; a line
/// whose points all coincide draws one disc; fewer than two points draws nothing) to `vertices`
/// and `indices`. Texture coordinates are zero.
void triangulatePolyline(const std::vector<Vec2>& points, const PolylineStyle& style,
                         std::vector<Vertex>& vertices, std::vector<int>& indices);

}  // namespace fl
