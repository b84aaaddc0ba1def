// The start-up prepass: it decodes the pictures a frame shows and halves, ahead of the window,
// those the window keeps at half their size.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/bitmap.h"
#include "engine/render/camera.h"
#include "engine/render/internal/halved_pixels.h"
#include "engine/render/png.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"

namespace fl::test {
namespace {

// A picture whose halving shows: every texel a different colour and opacity.
std::string patternPng(int w, int h) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      b.setPixel(x, y, {(x % 7) / 6.0f, (y % 5) / 4.0f, ((x + y) % 3) / 2.0f, (x % 4 + 1) / 4.0f});
  return png::encode(b);
}

TEST(Prepass, PicturesTheWindowShowsAtHalfTheirSizeAreHalvedAheadAndTheirPixelsReleased) {
  // The prepass is 540x960 with the camera's 10 units of height: 96 pixels a unit. A picture
  // drawn at 2 texels a pixel or more is halved; at 1.25 (under the window's threshold), or
  // too small to be halved, it keeps its full pixels for the window to upload.
  struct Case {
    const char* name;
    int width, height;
    float pixelsPerUnit;
    bool halved;
  } cases[] = {
      {"wide, at half size", 1024, 512, 192, true},
      {"tall, at a third", 512, 1024, 288, true},
      {"slightly smaller", 1024, 512, 120, false},
      {"at its size", 1024, 512, 96, false},
      {"small, at half size", 256, 128, 192, false},
      {"odd side, at half size", 1023, 512, 192, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World world;
    Node::create("Cam")->addComponent<Camera>();
    std::string bytes = patternPng(c.width, c.height);
    ASSERT_TRUE(SpriteLibrary::global().addPng("p", bytes, {0.5f, 0.5f}, c.pixelsPerUnit));
    Node::create("S")->addComponent<SpriteRenderer>()->setSprite("p");
    auto prepass = Renderer::createPrepass(540, 960);
    prepass->renderFrame(world);
    auto bitmap = SpriteLibrary::global().find("p")->bitmap();
    ASSERT_TRUE(bitmap) << "decoded by the prepass";
    EXPECT_EQ(bitmap->holdsPixels(), !c.halved);
    std::vector<uint8_t> half = bitmap->takeHalved();
    if (c.halved) {
      auto full = png::decode(bytes, "expected");
      ASSERT_TRUE(full);
      EXPECT_EQ(half, detail::halvedPixels(full->pixels(), c.width, c.height));
      EXPECT_TRUE(bitmap->takeHalved().empty()) << "handed over once";
    } else {
      EXPECT_TRUE(half.empty());
    }
    SpriteLibrary::global().clear();
  }
}

TEST(Prepass, APictureDrawnTwiceIsHalvedOnlyWhenEveryDrawShowsItWellUnderItsSize) {
  World world;
  Node::create("Cam")->addComponent<Camera>();
  ASSERT_TRUE(SpriteLibrary::global().addPng("p", patternPng(1024, 512), {0.5f, 0.5f}, 192));
  Node::create("Small")->addComponent<SpriteRenderer>()->setSprite("p");
  Node* large = Node::create("Large");
  large->addComponent<SpriteRenderer>()->setSprite("p");
  large->setLocalScale({2, 2, 1});  // drawn at its full size
  auto prepass = Renderer::createPrepass(540, 960);
  prepass->renderFrame(world);
  auto bitmap = SpriteLibrary::global().find("p")->bitmap();
  ASSERT_TRUE(bitmap);
  EXPECT_TRUE(bitmap->holdsPixels());
  EXPECT_TRUE(bitmap->takeHalved().empty());
  SpriteLibrary::global().clear();
}

TEST(Bitmap, KeptHalvesAreHandedOverOnceAndOnlyForTheVersionTheyWereMadeFor) {
  Bitmap b(4, 2);
  std::vector<uint8_t> half(2 * 1 * 4, 7);
  b.keepHalved(half);
  EXPECT_EQ(b.takeHalved(), half);
  EXPECT_TRUE(b.takeHalved().empty()) << "once";
  b.keepHalved(half);
  b.touch();
  EXPECT_TRUE(b.takeHalved().empty()) << "the pixels changed since";
  b.keepHalved(std::vector<uint8_t>(4 * 2 * 4, 7));
  EXPECT_TRUE(b.takeHalved().empty()) << "not half of its size: not kept";
}

}  // namespace
}  // namespace fl::test
