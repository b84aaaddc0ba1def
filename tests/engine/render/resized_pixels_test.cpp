// Pictures shrunk to the size a window draws them at: areas averaged, colours weighted by alpha.
#include "engine/render/internal/resized_pixels.h"

#include <gtest/gtest.h>

namespace fl::detail {
namespace {

using Pixels = std::vector<uint8_t>;

Pixels row(std::initializer_list<Pixels> pixels) {
  Pixels p;
  for (const Pixels& one : pixels) p.insert(p.end(), one.begin(), one.end());
  return p;
}

TEST(ResizedPixels, EachNewPixelAveragesTheAreaItCoversByShare) {
  // Three pixels into two: the middle one is shared, a third of it to each side.
  Pixels src = row({{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}});
  Pixels out = resizedPixels(src, 3, 1, 2, 1);
  EXPECT_EQ(out, row({{170, 85, 0, 255}, {0, 85, 170, 255}}));
  // The same down a column.
  EXPECT_EQ(resizedPixels(src, 1, 3, 1, 2), out);
}

TEST(ResizedPixels, TransparentPixelsLendNoColourAndAlphaAverages) {
  Pixels src = row({{255, 0, 0, 255}, {0, 255, 0, 0}, {9, 9, 9, 0}, {1, 2, 3, 0}});
  Pixels out = resizedPixels(src, 2, 2, 1, 1);
  EXPECT_EQ(out, (Pixels{255, 0, 0, 64}));
  Pixels clear = resizedPixels(row({{9, 9, 9, 0}, {7, 7, 7, 0}}), 2, 1, 1, 1);
  EXPECT_EQ(clear, (Pixels{0, 0, 0, 0})) << "nothing visible stays transparent black";
}

TEST(ResizedPixels, RowsAndColumnsKeepTheirPlaceAndTheSameSizeIsACopy) {
  // A 4x2 picture, white on the right half and the bottom row green: shrunk to 2x1 the halves
  // stay apart; at its own size it comes back unchanged.
  Pixels src = row({{0, 0, 0, 255},
                    {0, 0, 0, 255},
                    {255, 255, 255, 255},
                    {255, 255, 255, 255},
                    {0, 255, 0, 255},
                    {0, 255, 0, 255},
                    {0, 255, 0, 255},
                    {0, 255, 0, 255}});
  EXPECT_EQ(resizedPixels(src, 4, 2, 2, 1), row({{0, 128, 0, 255}, {128, 255, 128, 255}}));
  EXPECT_EQ(resizedPixels(src, 4, 2, 4, 2), src);
}

TEST(ResizedPixels, SizesThatDoNotShrinkOrDoNotFitGiveNothing) {
  Pixels src(2 * 2 * 4, 255);
  EXPECT_TRUE(resizedPixels(src, 2, 2, 3, 2).empty());
  EXPECT_TRUE(resizedPixels(src, 2, 2, 0, 1).empty());
  EXPECT_TRUE(resizedPixels(src, 3, 2, 1, 1).empty()) << "pixels of another size";
}

}  // namespace
}  // namespace fl::detail
