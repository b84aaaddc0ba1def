#pragma once
// Internal: turns a collider's shape into pieces the simulation accepts (convex polygons of 3
// to 8 vertices with some area, circles, segments), in the frame of the body it belongs to.
#include <array>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/collider_2d.h"

namespace fl::shapes {

/// Points closer than this (world units) count as one; shorter edges are dropped.
inline constexpr float kWeld = 0.005f;
/// Polygon pieces with less area than this (square world units) are dropped.
inline constexpr float kMinArea = 1e-5f;
inline constexpr size_t kMaxPolygonVertices = 8;

struct Circle {
  Vec2 center;
  float radius = 0;
};

struct Pieces {
  /// Convex, counter-clockwise, 3..kMaxPolygonVertices vertices, area at least kMinArea.
  std::vector<std::vector<Vec2>> polygons;
  std::vector<Circle> circles;
  std::vector<std::pair<Vec2, Vec2>> segments;
  /// A self-crossing polygon outline was replaced by its convex hull.
  bool usedHull = false;
  bool empty() const { return polygons.empty() && circles.empty() && segments.empty(); }
};

/// The shape plus `offset` (node-local), mapped by `toBody` (node-local to body frame).
Pieces build(const ColliderShape& shape, Vec2 offset, const Affine2& toBody);

/// Twice the signed area: positive for counter-clockwise outlines.
float doubleSignedArea(const std::vector<Vec2>& outline);
/// Counter-clockwise convex hull without welded duplicates or collinear points.
std::vector<Vec2> convexHull(std::vector<Vec2> points);
/// True when no two non-adjacent edges of the closed outline cross.
bool isSimple(const std::vector<Vec2>& outline);
/// Ear clipping of a simple outline (either winding); false when no ear is left to cut.
bool triangulate(std::vector<Vec2> outline, std::vector<std::array<Vec2, 3>>& triangles);

}  // namespace fl::shapes
