#include "engine/render/polyline.h"

#include <algorithm>
#include <cmath>

namespace fl {

namespace {
Color mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

constexpr float kPi = 3.14159265f;

int discSegments(float r, float detail) {
  return std::clamp(static_cast<int>(r * detail), 8, 48);
}

void disc(Vec2 c, float r, Color color, float detail, std::vector<Vertex>& v,
          std::vector<int>& idx) {
  if (!(r > 0)) return;
  int n = discSegments(r, detail);
  int centre = static_cast<int>(v.size());
  v.push_back({c, color, {}});
  for (int i = 0; i < n; ++i) {
    float a = 2 * kPi * i / n;
    v.push_back({{c.x + r * std::cos(a), c.y + r * std::sin(a)}, color, {}});
  }
  for (int i = 0; i < n; ++i) {
    idx.push_back(centre);
    idx.push_back(centre + 1 + i);
    idx.push_back(centre + 1 + (i + 1) % n);
  }
}

// The round join at `c` between a segment arriving along `in` and one leaving along `out`
// (unit directions): the slice of the disc on the outer side of the turn, the only part the two
// segments leave open, so nothing is drawn twice there; nothing for a straight join.
void join(Vec2 c, Vec2 in, Vec2 out, float r, Color color, float detail, std::vector<Vertex>& v,
          std::vector<int>& idx) {
  if (!(r > 0)) return;
  float turn = std::atan2(in.x * out.y - in.y * out.x, in.x * out.x + in.y * out.y);
  if (std::fabs(turn) < 1e-4f) return;  // straight on: the two segments meet edge to edge
  // Turning left, the outer side is the right one: from the right normal of `in` to that of
  // `out`; turning right, from the left normal of `in` to that of `out`.
  float side = turn > 0 ? -1.0f : 1.0f;
  float from = std::atan2(in.x * side, -in.y * side);  // angle of side * (-in.y, in.x)
  int n = std::max(
      1, static_cast<int>(std::ceil(discSegments(r, detail) * std::fabs(turn) / (2 * kPi))));
  int centre = static_cast<int>(v.size());
  v.push_back({c, color, {}});
  for (int i = 0; i <= n; ++i) {
    float a = from + turn * i / n;
    v.push_back({{c.x + r * std::cos(a), c.y + r * std::sin(a)}, color, {}});
  }
  for (int i = 0; i < n; ++i) {
    idx.push_back(centre);
    idx.push_back(centre + 1 + i);
    idx.push_back(centre + 2 + i);
  }
}
}  // namespace

void triangulatePolyline(const std::vector<Vec2>& points, const PolylineStyle& style,
                         std::vector<Vertex>& v, std::vector<int>& idx) {
  if (points.size() < 2) return;
  std::vector<Vec2> pts;
  pts.reserve(points.size());
  for (Vec2 p : points)
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
  for (Vec2 p : points)
    if (pts.empty() || (p - pts.back()).length() > 1e-4f) pts.push_back(p);

  std::vector<float> along(pts.size(), 0);
  for (size_t i = 1; i < pts.size(); ++i) along[i] = along[i - 1] + (pts[i] - pts[i - 1]).length();
  float total = along.back();
  auto at = [&](size_t i) { return total > 0 ? along[i] / total : 0.0f; };
  auto halfWidth = [&](float t) {
    return 0.5f * (style.startWidth + (style.endWidth - style.startWidth) * t);
  };

  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    Vec2 a = pts[i], b = pts[i + 1];
    Vec2 d = (b - a) * (1.0f / (b - a).length());
    Vec2 n{-d.y, d.x};
    float ta = at(i), tb = at(i + 1);
    float ra = halfWidth(ta), rb = halfWidth(tb);
    Color ca = mix(style.startColor, style.endColor, ta);
    Color cb = mix(style.startColor, style.endColor, tb);
    int base = static_cast<int>(v.size());
    v.push_back({a + n * ra, ca, {}});
    v.push_back({a - n * ra, ca, {}});
    v.push_back({b - n * rb, cb, {}});
    v.push_back({b + n * rb, cb, {}});
    for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(base + k);
  }
  // Round caps at both ends; at the points between, only the outer slice of the turn.
  auto colourAt = [&](size_t i) { return mix(style.startColor, style.endColor, at(i)); };
  disc(pts.front(), halfWidth(at(0)), colourAt(0), style.discDetail, v, idx);
  for (size_t i = 1; i + 1 < pts.size(); ++i) {
    Vec2 in = pts[i] - pts[i - 1], out = pts[i + 1] - pts[i];
    join(pts[i], in * (1.0f / in.length()), out * (1.0f / out.length()), halfWidth(at(i)),
         colourAt(i), style.discDetail, v, idx);
  }
  if (pts.size() > 1) {
    size_t last = pts.size() - 1;
    disc(pts[last], halfWidth(at(last)), colourAt(last), style.discDetail, v, idx);
  }
}

}  // namespace fl
