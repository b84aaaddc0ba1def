#include "engine/render/polyline.h"

#include <algorithm>
#include <cmath>

namespace fl {

namespace {
Color mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

void disc(Vec2 c, float r, Color color, float detail, std::vector<Vertex>& v,
          std::vector<int>& idx) {
  if (!(r > 0)) return;
  int n = std::clamp(static_cast<int>(r * detail), 8, 48);
  int centre = static_cast<int>(v.size());
  v.push_back({c, color, {}});
  for (int i = 0; i < n; ++i) {
    float a = 2 * 3.14159265f * i / n;
    v.push_back({{c.x + r * std::cos(a), c.y + r * std::sin(a)}, color, {}});
  }
  for (int i = 0; i < n; ++i) {
    idx.push_back(centre);
    idx.push_back(centre + 1 + i);
    idx.push_back(centre + 1 + (i + 1) % n);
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
  for (size_t i = 0; i < pts.size(); ++i) {
    float t = at(i);
    disc(pts[i], halfWidth(t), mix(style.startColor, style.endColor, t), style.discDetail, v, idx);
  }
}

}  // namespace fl
