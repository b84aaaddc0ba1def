/*
 * Turns a fill amount into points and triangle indices over the unit square. Straight fills are a
 * box of two triangles; a radial fill is a fan around the centre whose rim follows the square's
 * border, with a point at each corner passed.
 */
#include "engine/ui/image_fill.h"

#include <algorithm>
#include <cmath>

namespace fl {

namespace {
constexpr float kPi = 3.14159265358979f;

FillShape box(float x0, float y0, float x1, float y1) {
  return {{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, {0, 1, 2, 0, 2, 3}};
}

// Where a ray from the centre at `angle` (radians) leaves the unit square.
Vec2 edge(float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  // Scales the larger component to 0.5: at 45 degrees t is about 0.707 and the point is (1, 1).
  float t = 0.5f / std::max(std::fabs(c), std::fabs(s));
  return {0.5f + c * t, 0.5f + s * t};
}
}  // namespace

FillShape fillShape(FillMethod method, int origin, float amount, bool clockwise) {
  // Written as a negation so that NaN gives an empty shape too.
  if (!(amount > 0)) return {};
  amount = std::min(amount, 1.0f);
  switch (method) {
    case FillMethod::Horizontal:
      return origin == 1 ? box(1 - amount, 0, 1, 1) : box(0, 0, amount, 1);
    case FillMethod::Vertical:
      return origin == 1 ? box(0, 1 - amount, 1, 1) : box(0, 0, 1, amount);
    case FillMethod::Radial360:
      break;
  }
  if (amount >= 1) return box(0, 0, 1, 1);
  static const float kStart[] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right, top, left
  float start = kStart[origin >= 0 && origin <= 3 ? origin : 0];
  float dir = clockwise ? -1.0f : 1.0f;
  float sweep = amount * 2 * kPi;

  FillShape out;
  out.points.push_back({0.5f, 0.5f});
  out.points.push_back(edge(start));
  // Corners lie at 45 + 90k degrees; add those the sweep passes, in sweep order.
  std::vector<float> passed;
  for (int k = 0; k < 4; ++k) {
    float corner = kPi / 4 + k * kPi / 2;
    // Angle from the start in the sweep's direction; 8 pi keeps fmod's argument positive.
    // Clockwise from the bottom (-90 degrees), the corner at 225 gives -315 + 1440 = 1125, which
    // leaves 45.
    float along = std::fmod((corner - start) * dir + 8 * kPi, 2 * kPi);
    if (along > 0 && along < sweep) passed.push_back(along);
  }
  std::sort(passed.begin(), passed.end());
  for (float along : passed) out.points.push_back(edge(start + dir * along));
  out.points.push_back(edge(start + dir * sweep));
  // Amount 0.25 gives centre, start, one corner and end: four points, two triangles.
  for (int i = 1; i + 1 < static_cast<int>(out.points.size()); ++i) {
    out.indices.push_back(0);
    out.indices.push_back(i);
    out.indices.push_back(i + 1);
  }
  return out;
}

}  // namespace fl
