/*
 * Measures, tests and reshapes closed outlines. The functions keep no state and return new
 * outlines rather than changing the caller's. Winding matters throughout: signedArea() gives it as
 * a sign, and counterClockwise() and transformed() reverse the points where needed.
 */
#include "engine/slicer/polygon_math.h"

#include <algorithm>
#include <cmath>

namespace fl::polygon {

namespace {
float cross(Vec2 a, Vec2 b) {
  return a.x * b.y - a.y * b.x;
}
float dot(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}
}  // namespace

float signedArea(const Outline& outline) {
  // Sums the cross product of each edge's ends, in double to limit rounding. The unit square sums
  // to 2, giving an area of 1.
  double sum = 0;
  size_t n = outline.size();
  for (size_t i = 0; i < n; ++i) {
    Vec2 p = outline[i], q = outline[(i + 1) % n];
    sum += double(p.x) * q.y - double(q.x) * p.y;
  }
  return float(sum * 0.5);
}

Vec2 centroid(const Outline& outline) {
  if (outline.empty()) return {};
  // Relative to the first point, for precision far from the origin.
  Vec2 o = outline[0];
  double cx = 0, cy = 0, area2 = 0;
  size_t n = outline.size();
  for (size_t i = 0; i < n; ++i) {
    Vec2 p = outline[i] - o, q = outline[(i + 1) % n] - o;
    double c = double(p.x) * q.y - double(q.x) * p.y;
    area2 += c;
    cx += (p.x + q.x) * c;
    cy += (p.y + q.y) * c;
  }
  // A flat outline would divide by almost zero below, so the plain mean of the points is used.
  if (std::fabs(area2) < 1e-12) {
    Vec2 mean;
    for (Vec2 p : outline) mean = mean + p;
    return mean * (1.0f / float(n));
  }
  // area2 is twice the area, so 3 * area2 is the usual six times the area.
  return {o.x + float(cx / (3 * area2)), o.y + float(cy / (3 * area2))};
}

Outline counterClockwise(Outline outline) {
  if (signedArea(outline) < 0) std::reverse(outline.begin(), outline.end());
  return outline;
}

// Casts a ray towards larger x and flips the answer at each edge it meets. An empty outline
// contains nothing.
bool contains(const Outline& outline, Vec2 point) {
  bool inside = false;
  size_t n = outline.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    Vec2 a = outline[i], b = outline[j];
    // Using > for both ends counts a shared vertex once and skips horizontal edges, so the
    // division below is never by zero.
    if ((a.y > point.y) != (b.y > point.y)) {
      float x = a.x + (point.y - a.y) * (b.x - a.x) / (b.y - a.y);
      if (point.x < x) inside = !inside;
    }
  }
  return inside;
}

// Returns infinity for an empty outline.
float distanceToEdge(const Outline& outline, Vec2 point) {
  float best = INFINITY;
  size_t n = outline.size();
  for (size_t i = 0; i < n; ++i) {
    Vec2 a = outline[i], b = outline[(i + 1) % n];
    Vec2 ab = b - a;
    float len2 = dot(ab, ab);
    // Clamping keeps the nearest point on the edge; an edge of zero length is measured from its
    // single point.
    float t = len2 > 0 ? std::clamp(dot(point - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    best = std::min(best, (point - (a + ab * t)).length());
  }
  return best;
}

Outline circle(Vec2 center, float radius, int sides) {
  Outline out;
  sides = std::max(sides, 3);
  out.reserve(size_t(sides));
  for (int i = 0; i < sides; ++i) {
    float angle = 2 * 3.14159265358979323846f * float(i) / float(sides);
    out.push_back({center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)});
  }
  return out;
}

Outline transformed(const Outline& outline, const Affine2& m) {
  Outline out;
  out.reserve(outline.size());
  for (Vec2 p : outline) out.push_back(m.apply(p));
  // A negative determinant means the matrix mirrors, which would flip the winding.
  if (m.a * m.d - m.b * m.c < 0) std::reverse(out.begin(), out.end());
  return out;
}

Outline simplified(const Outline& outline, float weld) {
  Outline pts;
  for (Vec2 p : outline)
    if (pts.empty() || (p - pts.back()).length() > weld) pts.push_back(p);
  while (pts.size() > 1 && (pts.front() - pts.back()).length() <= weld) pts.pop_back();
  // Remove points lying on the straight line between their neighbours, until none is left.
  bool removed = true;
  // Removing a point can put its neighbours in line, so passes repeat until nothing changes. Three
  // points are always left alone.
  while (removed && pts.size() > 3) {
    removed = false;
    for (size_t i = 0; i < pts.size() && pts.size() > 3; ++i) {
      Vec2 prev = pts[(i + pts.size() - 1) % pts.size()], next = pts[(i + 1) % pts.size()];
      Vec2 d = next - prev;
      float len = d.length();
      if (len <= 0) continue;
      float off = std::fabs(cross(d, pts[i] - prev)) / len;
      // The dot products require the point to lie between its neighbours. A spike such as (0,0),
      // (5,0), (1,0) is on the line but keeps its tip.
      if (off <= weld && dot(pts[i] - prev, d) >= 0 && dot(next - pts[i], d) >= 0) {
        pts.erase(pts.begin() + long(i));
        removed = true;
        // Looks at the same index again, now the next point. At 0 the unsigned value wraps, and
        // ++i brings it back to 0.
        --i;
      }
    }
  }
  return pts;
}

Outline clippedToBox(const Outline& outline, Vec2 lo, Vec2 hi) {
  // One half-plane per box side: keep points with value(p) >= 0.
  auto clip = [](const Outline& in, auto value) {
    Outline out;
    for (size_t i = 0; i < in.size(); ++i) {
      Vec2 p = in[i], q = in[(i + 1) % in.size()];
      float vp = value(p), vq = value(q);
      if (vp >= 0) out.push_back(p);
      // An edge crossing the side adds the crossing point: values 3 and -1 put it 0.75 of the way
      // from p to q.
      if ((vp >= 0) != (vq >= 0)) out.push_back(p + (q - p) * (vp / (vp - vq)));
    }
    return out;
  };
  Outline pts = outline;
  pts = clip(pts, [&](Vec2 p) { return p.x - lo.x; });
  pts = clip(pts, [&](Vec2 p) { return hi.x - p.x; });
  pts = clip(pts, [&](Vec2 p) { return p.y - lo.y; });
  pts = clip(pts, [&](Vec2 p) { return hi.y - p.y; });
  if (pts.size() < 3) pts.clear();
  return pts;
}

}  // namespace fl::polygon
