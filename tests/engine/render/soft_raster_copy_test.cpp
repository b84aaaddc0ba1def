// Copies of texels pixel for pixel by our rasteriser: the same pixels as the two triangles of
// the quad they stand for, sampled, wherever the copy lands, however it is mirrored or tinted.
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/internal/soft_raster.h"

namespace fl::detail {
namespace {

// 5 x 3 texels, every one different; `translucent` makes some of them partly or wholly clear.
std::vector<uint8_t> texels(bool translucent) {
  std::vector<uint8_t> t;
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) {
      uint8_t a = !translucent ? 255 : static_cast<uint8_t>((x * 3 + y) % 4 * 85);
      t.insert(t.end(), {static_cast<uint8_t>(40 * x + 10), static_cast<uint8_t>(70 * y + 20),
                         static_cast<uint8_t>(13 * (x + y)), a});
    }
  return t;
}

TEST(SoftRasterCopy, IsTheQuadItStandsForSampledTexelForPixel) {
  struct Case {
    const char* what;
    int x, y;  // top left, rows from the top
    bool flipX, flipY;
    Color tint;
    bool translucent;
  };
  const Case cases[] = {
      {"inside", 2, 1, false, false, {1, 1, 1, 1}, false},
      {"mirrored across", 2, 1, true, false, {1, 1, 1, 1}, false},
      {"upside down", 2, 1, false, true, {1, 1, 1, 1}, false},
      {"both", 2, 1, true, true, {1, 1, 1, 1}, false},
      {"past the left and top edges", -2, -1, false, false, {1, 1, 1, 1}, false},
      {"past the right and bottom edges, mirrored", 6, 4, true, true, {1, 1, 1, 1}, false},
      {"tinted", 1, 2, false, false, {0.5f, 1, 0.25f, 1}, false},
      {"translucent tint", 1, 2, true, false, {1, 1, 1, 0.5f}, false},
      {"translucent texels", 3, 0, false, true, {1, 1, 1, 1}, true},
      {"translucent texels tinted", 3, 0, true, false, {0.2f, 0.6f, 1, 0.7f}, true},
      {"wholly outside", 9, 0, false, false, {1, 1, 1, 1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> t = texels(c.translucent);
    Texels from{t.data(), 5, 3};
    SoftRaster copied, drawn;
    for (SoftRaster* r : {&copied, &drawn}) {
      r->resize(9, 6);
      r->clear({0.1f, 0.2f, 0.3f, 1});
    }
    copied.copy(from, c.x, c.y, c.tint, !c.translucent, c.flipX, c.flipY);
    // The quad: pixel rows from the bottom; v = 0 is the top row of the texels.
    float left = float(c.x), right = left + 5, top = 6.0f - c.y, bottom = top - 3;
    float u0 = c.flipX ? 1 : 0, u1 = 1 - u0, v0 = c.flipY ? 1 : 0, v1 = 1 - v0;
    std::vector<Vertex> quad{{{left, top}, c.tint, {u0, v0}},
                             {{right, top}, c.tint, {u1, v0}},
                             {{right, bottom}, c.tint, {u1, v1}},
                             {{left, bottom}, c.tint, {u0, v1}}};
    drawn.draw(quad, {0, 1, 2, 0, 2, 3}, from);
    EXPECT_EQ(copied.pixels(), drawn.pixels());
  }
}

TEST(SoftRasterCopy, ReadsARegionOfWiderTexelsRowByRow) {
  // The middle 3 x 2 of the 5 x 3 texels, as a region that steps rows of the whole width.
  std::vector<uint8_t> t = texels(false);
  Texels region{t.data() + (1 * 5 + 1) * 4, 3, 2, 5};
  SoftRaster r;
  r.resize(3, 2);
  r.clear({0, 0, 0, 1});
  r.copy(region, 0, 0, {1, 1, 1, 1}, true, false, false);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x)
      for (int k = 0; k < 4; ++k)
        EXPECT_EQ(r.pixels()[(y * 3 + x) * 4 + k], t[((y + 1) * 5 + x + 1) * 4 + k])
            << x << "," << y;
}

}  // namespace
}  // namespace fl::detail
