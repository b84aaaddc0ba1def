/*
 * Triangulates an outline by cutting off one corner at a time. A ring of indices shrinks while the
 * points stay put, so the triangles refer to the caller's outline. For a convex square, corner 0
 * goes first as (3, 0, 1), and the remaining ring gives (1, 2, 3).
 */
#include "engine/slicer/ear_clipping.h"

#include "engine/slicer/polygon_math.h"

namespace fl::polygon {

namespace {
// Twice the signed area of the triangle o, a, b: positive for a left turn, zero when the points
// are in line.
float cross(Vec2 o, Vec2 a, Vec2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

/// p inside or on the triangle abc (counter-clockwise).
bool inTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}
}  // namespace

bool triangulate(const std::vector<Vec2>& outline, std::vector<int>& indices) {
  indices.clear();
  int n = int(outline.size());
  if (n < 3) return false;
  std::vector<int> ring(size_t(n), 0);
  bool ccw = signedArea(outline) >= 0;
  // A clockwise outline is walked backwards, 3, 2, 1, 0 for four points, so a positive cross
  // always means a convex corner.
  for (int i = 0; i < n; ++i) ring[size_t(i)] = ccw ? i : n - 1 - i;
  indices.reserve(size_t(3 * (n - 2)));

  while (ring.size() > 3) {
    size_t m = ring.size();
    bool cut = false;
    for (size_t i = 0; i < m && !cut; ++i) {
      int ia = ring[(i + m - 1) % m], ib = ring[i], ic = ring[(i + 1) % m];
      Vec2 a = outline[size_t(ia)], b = outline[size_t(ib)], c = outline[size_t(ic)];
      if (cross(a, b, c) <= 0) continue;  // reflex or flat corner: not an ear
      bool blocked = false;
      for (size_t k = 0; k < m && !blocked; ++k) {
        int ip = ring[k];
        if (ip == ia || ip == ib || ip == ic) continue;
        Vec2 p = outline[size_t(ip)];
        if (p == a || p == b || p == c) continue;  // a repeated point of a touching outline
        // A point on the triangle's border blocks the ear too.
        blocked = inTriangle(p, a, b, c);
      }
      if (blocked) continue;
      indices.insert(indices.end(), {ia, ib, ic});
      ring.erase(ring.begin() + long(i));
      cut = true;
    }
    if (!cut) {
      // Only flat corners left (collinear points): drop one flat corner and go on.
      for (size_t i = 0; i < m && !cut; ++i) {
        Vec2 a = outline[size_t(ring[(i + m - 1) % m])], b = outline[size_t(ring[i])],
             c = outline[size_t(ring[(i + 1) % m])];
        if (cross(a, b, c) == 0) {
          ring.erase(ring.begin() + long(i));
          cut = true;
        }
      }
      if (!cut) {
        // Triangles already cut are discarded, so failure never returns a partial result.
        indices.clear();
        return false;
      }
    }
  }
  Vec2 a = outline[size_t(ring[0])], b = outline[size_t(ring[1])], c = outline[size_t(ring[2])];
  // The last three points may be in line, in which case they add no triangle.
  if (cross(a, b, c) > 0) indices.insert(indices.end(), {ring[0], ring[1], ring[2]});
  if (indices.empty()) return false;
  return true;
}

}  // namespace fl::polygon
