/*
 * Two pure helpers for choosing half-size textures: one judges the bitmap, the other measures how
 * densely its triangles sample it. Neither applies the kHalveAt threshold; the caller does.
 */
#include "engine/render/internal/texture_shrink.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/bitmap.h"

namespace fl::detail {

bool halvable(const Bitmap& b) {
  return b.refillable() && std::max(b.width(), b.height()) >= 512 && b.width() % 2 == 0 &&
         b.height() % 2 == 0;
}

float texelsPerPixel(const std::vector<Vertex>& v, const std::vector<int>& indices, int w, int h) {
  float fewest = std::numeric_limits<float>::infinity();
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    for (int k = 0; k < 3; ++k) {
      int a = indices[i + k], b = indices[i + (k + 1) % 3];
      if (a < 0 || b < 0 || static_cast<size_t>(a) >= v.size() ||
          static_cast<size_t>(b) >= v.size())
        continue;
      Vec2 dp = v[b].position - v[a].position;
      float du = (v[b].uv.x - v[a].uv.x) * w, dv = (v[b].uv.y - v[a].uv.y) * h;
      float pixels = dp.x * dp.x + dp.y * dp.y;
      if (pixels < 1e-6f) continue;
      // Example: an edge spanning 200 texels over 100 pixels gives sqrt(40000 / 10000) = 2. The
      // minimum is kept, so one enlarged edge is enough to hold the result down.
      fewest = std::min(fewest, std::sqrt((du * du + dv * dv) / pixels));
    }
  }
  return fewest;
}

}  // namespace fl::detail
