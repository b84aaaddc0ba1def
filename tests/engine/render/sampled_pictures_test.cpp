// The texels our window rasteriser samples pictures from: a picture's own, or half of a large
// decoded one drawn well under its size; let go of when not drawn for a while.
#include "engine/render/internal/sampled_pictures.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/bitmap.h"
#include "engine/render/internal/texture_shrink.h"

namespace fl::detail {
namespace {

// A w x h picture whose pixels can be made again (as a decoded one's): red left, blue right
// half; `refills` counts how often they are.
std::shared_ptr<Bitmap> decoded(int w, int h, int* refills) {
  auto b = std::make_shared<Bitmap>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b->setPixel(x, y, x < w / 2 ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1});
  std::vector<uint8_t> pixels = b->pixels();
  b->setRefill([pixels, refills](std::vector<uint8_t>& out) {
    ++*refills;
    out = pixels;
    return true;
  });
  return b;
}

// The red channel of texel (x, y).
int red(const Texels& t, int x, int y) {
  return t.data[(static_cast<size_t>(y) * t.rowLength() + x) * 4];
}

TEST(SampledPictures, ALargeDecodedPictureDrawnWellUnderItsSizeIsSampledFromItsHalf) {
  struct Case {
    const char* what;
    int width, height;
    bool refillable;
    float texelsPerPixel;
    bool halved;
  };
  const Case cases[] = {
      {"large, drawn at half", 512, 256, true, 2.0f, true},
      {"large, at the threshold", 512, 256, true, kHalveAt, true},
      {"large, drawn a little smaller", 512, 256, true, 1.5f, false},
      {"small, drawn at half", 256, 256, true, 2.0f, false},
      {"odd side", 513, 256, true, 2.0f, false},
      {"made in memory", 512, 256, false, 2.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int refills = 0;
    auto b = decoded(c.width, c.height, &refills);
    if (!c.refillable) b->mutablePixels();  // no longer its refill's pixels
    SampledPictures sampled;
    SampledPictures::Sampled s = sampled.get(b, c.texelsPerPixel);
    EXPECT_EQ(s.halved, c.halved);
    EXPECT_EQ(s.texels.width, c.halved ? c.width / 2 : c.width);
    EXPECT_EQ(s.texels.height, c.halved ? c.height / 2 : c.height);
    EXPECT_TRUE(s.opaque);
    EXPECT_EQ(red(s.texels, 0, 0), 255);
    EXPECT_EQ(red(s.texels, s.texels.width - 1, s.texels.height - 1), 0);
    EXPECT_EQ(b->holdsPixels(), !c.halved) << "a halved picture frees its own pixels";
    EXPECT_EQ(refills, 0);
  }
}

TEST(SampledPictures, APictureDrawnLargerAgainIsSampledWholeAndOneNotDrawnForAWhileLetsGo) {
  int refills = 0;
  auto b = decoded(512, 512, &refills);
  SampledPictures sampled;
  EXPECT_TRUE(sampled.get(b, 2.0f).halved);
  sampled.endFrame();
  SampledPictures::Sampled whole = sampled.get(b, 1.0f);
  EXPECT_FALSE(whole.halved);
  EXPECT_EQ(whole.texels.width, 512);
  EXPECT_EQ(refills, 1) << "its pixels made again";
  sampled.endFrame();  // the frame it was drawn in
  for (int f = 0; f < SampledPictures::kIdleFrames; ++f) {
    EXPECT_EQ(sampled.size(), 1u) << "frame " << f;
    sampled.endFrame();
  }
  EXPECT_EQ(sampled.size(), 0u);
  EXPECT_FALSE(b->holdsPixels()) << "a decoded picture not drawn for a while lets go";
  b.reset();
  sampled.endFrame();
  EXPECT_EQ(sampled.size(), 0u);
}

TEST(SampledPictures, AChangedPictureIsSampledAnewAndAPictureGoneIsForgotten) {
  auto b = std::make_shared<Bitmap>(4, 4);
  b->fill({1, 0, 0, 1});
  SampledPictures sampled;
  EXPECT_TRUE(sampled.get(b, 1.0f).opaque);
  b->setPixel(1, 1, {0, 1, 0, 0.5f});
  b->touch();
  SampledPictures::Sampled s = sampled.get(b, 1.0f);
  EXPECT_FALSE(s.opaque) << "its translucent texel seen";
  EXPECT_EQ(s.texels.data[(1 * 4 + 1) * 4 + 1], 255);
  b.reset();
  sampled.endFrame();
  EXPECT_EQ(sampled.size(), 0u);
}

}  // namespace
}  // namespace fl::detail
