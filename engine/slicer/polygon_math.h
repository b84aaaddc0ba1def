#pragma once
// Small helpers on simple polygons given as closed outlines (the last point joins the first).
#include <vector>

#include "engine/core/math.h"

namespace fl::polygon {

using Outline = std::vector<Vec2>;

/// Signed area: positive for counter-clockwise outlines (units squared).
float signedArea(const Outline& outline);
/// Area centre; the mean of the points when the area is zero; the origin when empty.
Vec2 centroid(const Outline& outline);
/// The outline counter-clockwise (reversed when it was clockwise).
Outline counterClockwise(Outline outline);
/// True when the point is strictly inside (points on an edge may go either way).
bool contains(const Outline& outline, Vec2 point);
/// Distance from the point to the nearest edge.
float distanceToEdge(const Outline& outline, Vec2 point);
/// A regular polygon around `center`, counter-clockwise, first point at angle 0.
Outline circle(Vec2 center, float radius, int sides = 24);
/// Every point mapped by `m`; a mirroring matrix reverses the order, so the winding is kept.
Outline transformed(const Outline& outline, const Affine2& m);
/// The part of the outline inside the axis-aligned box [lo, hi] (Sutherland-Hodgman; a concave
/// outline that leaves and re-enters the box keeps zero-width seams along the box edge). Empty
/// when nothing is inside.
Outline clippedToBox(const Outline& outline, Vec2 lo, Vec2 hi);
/// Drops points within `weld` of the previous one and points on a straight line between their
/// neighbours (within `weld`).
Outline simplified(const Outline& outline, float weld);

}  // namespace fl::polygon
