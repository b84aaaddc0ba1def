// Pictures made to the size a window draws them at: areas averaged where they shrink, the nearest
// two pixels mixed where they grow, colours weighted by alpha; and areas cut out of them.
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

TEST(ResizedPixels, AGrowingSideMixesTheTwoNearestPixelsAndHoldsItsEdges) {
  // Two pixels, black and white, four times as wide: the pixels whose centres lie beyond the
  // outer source centres keep the edge colour; between them the white share grows by a quarter.
  Pixels src = row({{0, 0, 0, 255}, {255, 255, 255, 255}});
  Pixels wide = resizedPixels(src, 2, 1, 8, 1);
  std::vector<int> across;
  for (size_t i = 0; i < wide.size(); i += 4) across.push_back(wide[i]);
  EXPECT_EQ(across, (std::vector<int>{0, 0, 32, 96, 159, 223, 255, 255}));
  // Down a column, and with a side that shrinks at the same time: the two columns (averaged to
  // one pixel) grow to three rows of the same grey.
  Pixels column = row({{0, 0, 0, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}});
  Pixels tall = resizedPixels(column, 1, 3, 1, 6);
  EXPECT_EQ(tall[0], 0);
  EXPECT_EQ(tall[5 * 4], 255);
  Pixels wideToTall = resizedPixels(src, 2, 1, 1, 3);
  EXPECT_EQ(wideToTall, row({{128, 128, 128, 255}, {128, 128, 128, 255}, {128, 128, 128, 255}}));
}

TEST(ResizedPixels, ATranslucentEdgeGrowsWithoutDarkening) {
  // Red next to transparent black: the colour of the mixed pixels stays red, only alpha falls.
  Pixels src = row({{255, 0, 0, 255}, {0, 0, 0, 0}});
  Pixels out = resizedPixels(src, 2, 1, 4, 1);
  EXPECT_EQ(out, row({{255, 0, 0, 255}, {255, 0, 0, 191}, {255, 0, 0, 64}, {0, 0, 0, 0}}));
}

TEST(ResizedPixels, SizesThatAreNotPositiveOrDoNotFitGiveNothing) {
  Pixels src(2 * 2 * 4, 255);
  EXPECT_TRUE(resizedPixels(src, 2, 2, 0, 1).empty());
  EXPECT_TRUE(resizedPixels(src, 2, 2, kLargest + 1, 1).empty()) << "too large a texture";
  EXPECT_TRUE(resizedPixels(src, 3, 2, 1, 1).empty()) << "pixels of another size";
}

TEST(CroppedPixels, TakesTheAreaRowByRowAndRefusesOneThatDoesNotFit) {
  // A 3x2 picture whose pixels are numbered 0..5 in their red channel.
  Pixels src;
  for (uint8_t i = 0; i < 6; ++i) src.insert(src.end(), {i, 0, 0, 255});
  Pixels out = croppedPixels(src, 3, 2, 1, 0, 2, 2);
  std::vector<int> reds;
  for (size_t i = 0; i < out.size(); i += 4) reds.push_back(out[i]);
  EXPECT_EQ(reds, (std::vector<int>{1, 2, 4, 5}));
  EXPECT_EQ(croppedPixels(src, 3, 2, 0, 0, 3, 2), src);
  EXPECT_TRUE(croppedPixels(src, 3, 2, 2, 0, 2, 1).empty()) << "past the right edge";
  EXPECT_TRUE(croppedPixels(src, 3, 2, 0, -1, 1, 1).empty()) << "above the top";
  EXPECT_TRUE(croppedPixels(src, 3, 2, 0, 0, 0, 1).empty()) << "no area";
}

}  // namespace
}  // namespace fl::detail
