/*
 * Inverts 2D affine matrices, composes them from translation, rotation and scale, and wraps angles
 * into one turn.
 */
#include "engine/core/math.h"

namespace fl {

Affine2 Affine2::inverse() const {
  float det = a * d - b * c;
  if (det == 0) return {};
  float inv = 1.0f / det;
  Affine2 r;
  r.a = d * inv;
  r.b = -b * inv;
  r.c = -c * inv;
  r.d = a * inv;
  r.tx = -(r.a * tx + r.b * ty);
  r.ty = -(r.c * tx + r.d * ty);
  return r;
}

Affine2 Affine2::trs(Vec2 t, float degrees, Vec2 s) {
  float rad = degrees * kDegToRad;
  float cs = std::cos(rad), sn = std::sin(rad);
  return {cs * s.x, -sn * s.y, t.x, sn * s.x, cs * s.y, t.y};
}

float normalizeDegreesOutside(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  if (r < 0) r += 360.0f;
  // Adding 360 to a tiny negative remainder can round to exactly 360.0f, which must become 0.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}

}  // namespace fl
