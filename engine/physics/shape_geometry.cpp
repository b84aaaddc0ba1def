/*
 * Turns a collider shape into pieces in the body's frame. build maps points through toBody before
 * measuring, so the weld and area limits apply at the body's scale, not the node's. A polygon
 * outline is cleaned and turned counter-clockwise, then kept whole if convex, cut into triangles
 * if concave, or replaced by its hull if it crosses itself or cannot be cut. Polygon pieces go
 * through checkedConvex, which drops those that are too small.
 */
#include "engine/physics/shape_geometry.h"

#include <algorithm>
#include <cmath>

namespace fl::shapes {

namespace {

// Positive when o, a, b turn counter-clockwise and zero when they lie on one line; the size is
// twice the triangle's area. (0,0), (1,0), (0,1) gives 1.
float cross(Vec2 o, Vec2 a, Vec2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}
float dist2(Vec2 a, Vec2 b) {
  return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

/// Drops consecutive points (cyclic when `closed`) closer than kWeld, and collinear ones.
std::vector<Vec2> cleanOutline(const std::vector<Vec2>& in) {
  std::vector<Vec2> out;
  for (Vec2 p : in)
    if (out.empty() || dist2(out.back(), p) >= kWeld * kWeld) out.push_back(p);
  while (out.size() > 1 && dist2(out.front(), out.back()) < kWeld * kWeld) out.pop_back();
  // Removing a point changes the corners beside it, so passes repeat until one removes nothing.
  bool removed = true;
  while (removed && out.size() >= 3) {
    removed = false;
    for (size_t i = 0; i < out.size() && out.size() >= 3; ++i) {
      Vec2 a = out[(i + out.size() - 1) % out.size()], b = out[i], c = out[(i + 1) % out.size()];
      float len = std::sqrt(dist2(a, c));
      // cross / len is b's distance from the line a-c, so b goes when it lies within 1e-6 of it,
      // or proportionally more once len exceeds 1. If a and c coincide, both sides are 0 and the
      // tip of the spike goes too.
      if (std::fabs(cross(a, b, c)) <= 1e-6f * std::max(len, 1.0f) * len) {
        out.erase(out.begin() + long(i));
        removed = true;
      }
    }
  }
  return out;
}

/// A convex piece as the simulation wants it, or empty when it is too small.
std::vector<Vec2> checkedConvex(const std::vector<Vec2>& points) {
  std::vector<Vec2> hull = convexHull(points);
  if (hull.size() < 3 || doubleSignedArea(hull) < 2 * kMinArea) return {};
  return hull;
}

/// Splits a convex counter-clockwise polygon into fans of at most kMaxPolygonVertices.
void addConvex(const std::vector<Vec2>& hull, Pieces& out) {
  if (hull.size() <= kMaxPolygonVertices) {
    out.polygons.push_back(hull);
    return;
  }
  // Each fan shares hull[0] and starts at the last vertex of the fan before, hence the step of 6.
  // Ten vertices give 0..7 and then 0, 7, 8, 9.
  for (size_t start = 1; start + 1 < hull.size(); start += kMaxPolygonVertices - 2) {
    std::vector<Vec2> piece{hull[0]};
    for (size_t i = start; i < hull.size() && piece.size() < kMaxPolygonVertices; ++i)
      piece.push_back(hull[i]);
    if (auto checked = checkedConvex(piece); !checked.empty()) out.polygons.push_back(checked);
  }
}

// Strict signs on both tests: segments that only touch, or lie on one line, do not count as
// crossing.
bool segmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  float d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// Needs a, b, c counter-clockwise; a point on an edge counts as inside.
bool insideTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

void addPolygon(std::vector<Vec2> outline, Pieces& out) {
  outline = cleanOutline(outline);
  if (outline.size() < 3) return;
  if (doubleSignedArea(outline) < 0) std::reverse(outline.begin(), outline.end());
  std::vector<std::array<Vec2, 3>> triangles;
  bool simple = isSimple(outline);
  // If the hull keeps as many corners as the outline, the outline is already convex. An L of 6
  // corners has a hull of 5, since the inner corner drops out, and goes on to be cut.
  if (simple && convexHull(outline).size() == outline.size()) {
    if (auto checked = checkedConvex(outline); !checked.empty()) addConvex(checked, out);
    return;
  }
  if (!simple || !triangulate(outline, triangles)) {
    // Also set when a simple outline runs out of ears, not only when it crosses itself.
    out.usedHull = true;
    if (auto checked = checkedConvex(outline); !checked.empty()) addConvex(checked, out);
    return;
  }
  for (auto& t : triangles)
    if (auto checked = checkedConvex({t[0], t[1], t[2]}); !checked.empty())
      out.polygons.push_back(checked);
}

}  // namespace

// Shoelace sum; the modulo adds the closing edge from the last point to the first. A
// counter-clockwise unit square gives 2.
float doubleSignedArea(const std::vector<Vec2>& outline) {
  float a = 0;
  for (size_t i = 0; i < outline.size(); ++i) {
    Vec2 p = outline[i], q = outline[(i + 1) % outline.size()];
    a += p.x * q.y - q.x * p.y;
  }
  return a;
}

// Monotone chain: sorts by x then y, builds the lower hull left to right, then the upper hull back
// again in the same array. Non-finite points are skipped. Fewer than three distinct points come
// back as they are, so callers must check the size.
std::vector<Vec2> convexHull(std::vector<Vec2> pts) {
  std::vector<Vec2> unique;
  for (Vec2 p : pts) {
    if (!finite(p)) continue;
    bool dup = false;
    for (Vec2 q : unique)
      if (dist2(p, q) < kWeld * kWeld) dup = true;
    if (!dup) unique.push_back(p);
  }
  if (unique.size() < 3) return unique;
  std::sort(unique.begin(), unique.end(),
            [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  std::vector<Vec2> hull(2 * unique.size());
  size_t k = 0;
  auto keepTurn = [&](Vec2 p) {
    // Collinear points (within a tolerance scaled by the edge length) are dropped.
    while (k >= 2) {
      float len = std::sqrt(dist2(hull[k - 2], p));
      if (cross(hull[k - 2], hull[k - 1], p) > 1e-6f * std::max(len, 1.0f) * len) break;
      --k;
    }
    hull[k++] = p;
  };
  for (Vec2 p : unique) keepTurn(p);
  // Pops stop at this mark, so the upper chain cannot remove the rightmost point that ends the
  // lower one.
  size_t lower = k + 1;
  // The condition decrements i before the body runs, so this starts at the second to last point
  // and still reaches index 0.
  for (size_t i = unique.size() - 1; i-- > 0;) {
    Vec2 p = unique[i];
    while (k >= lower) {
      float len = std::sqrt(dist2(hull[k - 2], p));
      if (cross(hull[k - 2], hull[k - 1], p) > 1e-6f * std::max(len, 1.0f) * len) break;
      --k;
    }
    hull[k++] = p;
  }
  // The upper chain ends on the starting point again, and k - 1 drops that repeat. Points all on
  // one line leave just two.
  hull.resize(k - 1);
  return hull;
}

bool isSimple(const std::vector<Vec2>& o) {
  size_t n = o.size();
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 1; j < n; ++j) {
      // Neighbouring edges share an endpoint, as do the last edge and the first.
      if (j == i + 1 || (i == 0 && j == n - 1)) continue;
      if (segmentsCross(o[i], o[(i + 1) % n], o[j], o[(j + 1) % n])) return false;
    }
  return true;
}

// Each pass cuts one ear, a convex corner whose triangle holds no other vertex, so n points give n
// - 2 triangles: 4 for an L of 6. On false, the ears cut so far remain in triangles, and
// addPolygon ignores them.
bool triangulate(std::vector<Vec2> poly, std::vector<std::array<Vec2, 3>>& triangles) {
  if (poly.size() < 3) return false;
  if (doubleSignedArea(poly) < 0) std::reverse(poly.begin(), poly.end());
  while (poly.size() > 3) {
    size_t n = poly.size();
    bool cut = false;
    for (size_t i = 0; i < n && !cut; ++i) {
      Vec2 a = poly[(i + n - 1) % n], b = poly[i], c = poly[(i + 1) % n];
      if (cross(a, b, c) <= 0) continue;  // reflex or flat corner
      bool empty = true;
      for (size_t j = 0; j < n && empty; ++j) {
        if (j == i || j == (i + 1) % n || j == (i + n - 1) % n) continue;
        if (insideTriangle(poly[j], a, b, c)) empty = false;
      }
      if (!empty) continue;
      triangles.push_back({a, b, c});
      poly.erase(poly.begin() + long(i));
      cut = true;
    }
    if (!cut) return false;
  }
  triangles.push_back({poly[0], poly[1], poly[2]});
  return true;
}

Pieces build(const ColliderShape& shape, Vec2 offset, const Affine2& toBody) {
  Pieces out;
  switch (shape.kind) {
    case ColliderShape::Kind::Box: {
      Vec2 h = shape.size * 0.5f;
      // Written as a negated test so that a NaN size is refused too.
      if (!(h.x > 0 && h.y > 0)) break;
      std::vector<Vec2> corners{
          toBody.apply(offset + Vec2{-h.x, -h.y}), toBody.apply(offset + Vec2{h.x, -h.y}),
          toBody.apply(offset + Vec2{h.x, h.y}), toBody.apply(offset + Vec2{-h.x, h.y})};
      // The hull step puts the corners back in counter-clockwise order when toBody mirrors them.
      if (auto checked = checkedConvex(corners); !checked.empty()) out.polygons.push_back(checked);
      break;
    }
    case ColliderShape::Kind::Circle: {
      float sx = std::sqrt(toBody.a * toBody.a + toBody.c * toBody.c);
      float sy = std::sqrt(toBody.b * toBody.b + toBody.d * toBody.d);
      // Circles stay circles under uneven scaling by taking the larger factor: radius 1 with
      // factors 2 and 3 becomes 3.
      float r = shape.radius * std::max(sx, sy);
      Vec2 c = toBody.apply(offset);
      if (r > kWeld * 0.5f && std::isfinite(r) && finite(c)) out.circles.push_back({c, r});
      break;
    }
    case ColliderShape::Kind::Polygon: {
      std::vector<Vec2> pts;
      for (Vec2 p : shape.points) pts.push_back(toBody.apply(p + offset));
      addPolygon(std::move(pts), out);
      break;
    }
    case ColliderShape::Kind::Edge: {
      std::vector<Vec2> chain;
      for (Vec2 p : shape.points) {
        Vec2 q = toBody.apply(p + offset);
        // Skipping a point joins its neighbours directly.
        if (!finite(q)) continue;
        if (chain.empty() || dist2(chain.back(), q) >= kWeld * kWeld) chain.push_back(q);
      }
      // The chain stays open, so n kept points make n - 1 segments and a single point makes none.
      for (size_t i = 0; i + 1 < chain.size(); ++i)
        out.segments.emplace_back(chain[i], chain[i + 1]);
      break;
    }
  }
  return out;
}

}  // namespace fl::shapes
