/*
 * Recognises upright, single-coloured rectangles in a triangle list and restates them as copies
 * with ordered bounds and flip flags, or as cache keys for a region drawn at a certain size.
 * uprightQuad does the matching; wholeQuadSize builds on it, while quadCopy expects the four
 * corners it returns and does not check them again.
 */
#include "engine/render/internal/upright_quad.h"

#include <algorithm>
#include <cmath>

#include "engine/render/bitmap.h"

namespace fl::detail {

const Vertex* uprightQuad(const std::vector<Vertex>& v, const int* idx) {
  int b = idx[0];
  if (idx[1] != b + 1 || idx[2] != b + 2 || idx[3] != b || idx[4] != b + 2 || idx[5] != b + 3)
    return nullptr;
  // Corners are consecutive, so testing the first and the last covers all four.
  if (b < 0 || static_cast<size_t>(b + 3) >= v.size()) return nullptr;
  const Vertex* q = &v[b];
  auto same = [](float a, float c) { return std::fabs(a - c) < 1e-3f; };
  if (!same(q[0].position.y, q[1].position.y) || !same(q[2].position.y, q[3].position.y) ||
      !same(q[1].position.x, q[2].position.x) || !same(q[0].position.x, q[3].position.x))
    return nullptr;
  if (!(q[0].color == q[1].color && q[0].color == q[2].color && q[0].color == q[3].color))
    return nullptr;
  return q;
}

std::optional<PixelSize> wholeQuadSize(const std::vector<Vertex>& v,
                                       const std::vector<int>& indices) {
  if (indices.size() != 6) return std::nullopt;
  const Vertex* q = uprightQuad(v, indices.data());
  if (!q) return std::nullopt;
  auto near = [](float a, float b) { return std::fabs(a - b) < 1e-4f; };
  // Taking the smaller and larger coordinate lets a mirrored quad pass too; only the extent must
  // be 0..1.
  float u0 = std::min(q[0].uv.x, q[1].uv.x), u1 = std::max(q[0].uv.x, q[1].uv.x);
  float v0 = std::min(q[0].uv.y, q[3].uv.y), v1 = std::max(q[0].uv.y, q[3].uv.y);
  if (!near(u0, 0) || !near(u1, 1) || !near(v0, 0) || !near(v1, 1)) return std::nullopt;
  return PixelSize{static_cast<int>(std::lround(std::fabs(q[1].position.x - q[0].position.x))),
                   static_cast<int>(std::lround(std::fabs(q[3].position.y - q[0].position.y)))};
}

std::optional<ExactTextures::Key> regionKey(const Bitmap& b, float u0, float v0, float u1, float v1,
                                            float drawnW, float drawnH) {
  auto texel = [](float uv, int size) -> std::optional<int> {
    float t = uv * static_cast<float>(size);
    float whole = std::round(t);
    // With 256 texels, 0.25 gives 64 and is accepted; 0.126 gives 32.256, too far from a whole
    // texel, so no key is made.
    if (std::fabs(t - whole) > 1e-2f) return std::nullopt;
    return static_cast<int>(whole);
  };
  auto x0 = texel(u0, b.width()), x1 = texel(u1, b.width());
  auto y0 = texel(v0, b.height()), y1 = texel(v1, b.height());
  if (!x0 || !x1 || !y0 || !y1) return std::nullopt;
  ExactTextures::Key key;
  key.bitmap = b.id();
  key.x = *x0;
  key.y = *y0;
  // Positive only when u0 < u1 and v0 < v1, the order quadCopy produces.
  key.width = *x1 - *x0;
  key.height = *y1 - *y0;
  key.drawnWidth = static_cast<int>(std::lround(drawnW));
  key.drawnHeight = static_cast<int>(std::lround(drawnH));
  return key;
}

QuadCopy quadCopy(const Vertex* q) {
  QuadCopy c;
  c.x0 = std::min(q[0].position.x, q[1].position.x);
  c.x1 = std::max(q[0].position.x, q[1].position.x);
  c.y0 = std::min(q[0].position.y, q[3].position.y);
  c.y1 = std::max(q[0].position.y, q[3].position.y);
  c.u0 = std::min(q[0].uv.x, q[1].uv.x);
  c.u1 = std::max(q[0].uv.x, q[1].uv.x);
  c.v0 = std::min(q[0].uv.y, q[3].uv.y);
  c.v1 = std::max(q[0].uv.y, q[3].uv.y);
  // A negative product means x and u run in opposite directions along the edge 0-1. It holds
  // whichever corner is leftmost, as both differences change sign together.
  c.flipX = (q[1].position.x - q[0].position.x) * (q[1].uv.x - q[0].uv.x) < 0;
  // Pixel y grows upwards while v grows downwards in the bitmap: rising y with rising v flips.
  c.flipY = (q[3].position.y - q[0].position.y) * (q[3].uv.y - q[0].uv.y) > 0;
  c.color = q[0].color;
  return c;
}

}  // namespace fl::detail
