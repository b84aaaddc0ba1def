// Pictures halved for a window's textures: 2x2 blocks averaged, colours weighted by alpha.
#include "engine/render/internal/halved_pixels.h"

#include <gtest/gtest.h>

namespace fl::detail {
namespace {

using Pixels = std::vector<uint8_t>;

// A 4x2 picture: its left block and its right block, each given as four RGBA pixels in the order
// top left, top right, bottom left, bottom right.
Pixels picture(const Pixels& left, const Pixels& right) {
  Pixels p(4 * 2 * 4);
  for (int i = 0; i < 4; ++i) {
    int x = i % 2, y = i / 2;
    for (int c = 0; c < 4; ++c) {
      p[(y * 4 + x) * 4 + c] = left[i * 4 + c];
      p[(y * 4 + x + 2) * 4 + c] = right[i * 4 + c];
    }
  }
  return p;
}

TEST(HalvedPixels, OpaqueBlocksAverageAndRowsAndColumnsKeepTheirPlace) {
  Pixels left{0, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255};
  Pixels right(16, 255);
  Pixels half = halvedPixels(picture(left, right), 4, 2);
  ASSERT_EQ(half.size(), 2u * 1 * 4);
  EXPECT_EQ(Pixels(half.begin(), half.begin() + 4), (Pixels{64, 64, 64, 255}));
  EXPECT_EQ(Pixels(half.begin() + 4, half.end()), (Pixels{255, 255, 255, 255}));
}

TEST(HalvedPixels, TransparentPixelsLendNoColour) {
  // Red next to transparent green keeps pure red at a quarter of the alpha; a block with nothing
  // visible stays transparent black.
  Pixels left{255, 0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0};
  Pixels right{0, 255, 0, 0, 9, 9, 9, 0, 0, 0, 255, 0, 1, 2, 3, 0};
  Pixels half = halvedPixels(picture(left, right), 4, 2);
  EXPECT_EQ(Pixels(half.begin(), half.begin() + 4), (Pixels{255, 0, 0, 64}));
  EXPECT_EQ(Pixels(half.begin() + 4, half.end()), (Pixels{0, 0, 0, 0}));
  // Half-transparent white over opaque black: weighted towards black.
  Pixels mixed = halvedPixels(
      picture({255, 255, 255, 85, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255}, right), 4, 2);
  EXPECT_EQ(Pixels(mixed.begin(), mixed.begin() + 4), (Pixels{26, 26, 26, 213}));
}

}  // namespace
}  // namespace fl::detail
