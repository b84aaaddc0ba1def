// Exact-size textures of picture regions: made once a region is drawn at one size frame after
// frame, from the picture's pixels made again, and dropped when no longer drawn or changed.
// Drawn through SDL's software renderer into a surface (no display needed).
#include "engine/render/internal/exact_textures.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

#include "engine/render/bitmap.h"

namespace fl::detail {
namespace {

class ExactTexturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(surface) << SDL_GetError();
    renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_TRUE(renderer) << SDL_GetError();
    textures = std::make_unique<ExactTextures>(renderer);
  }
  void TearDown() override {
    textures.reset();
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  // A 4x2 picture: red on the left half, blue on the right, made again by its refill (which
  // counts how often it runs).
  std::shared_ptr<Bitmap> picture() {
    auto b = std::make_shared<Bitmap>(4, 2);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 4; ++x) b->setPixel(x, y, x < 2 ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1});
    std::vector<uint8_t> pixels = b->pixels();
    b->setRefill([pixels, this](std::vector<uint8_t>& out) {
      ++refills;
      out = pixels;
      return true;
    });
    return b;
  }
  // Draws `key` once a frame until its texture is there (or a few seconds pass).
  SDL_Texture* drawUntilMade(const std::shared_ptr<Bitmap>& b, const ExactTextures::Key& key,
                             int* frames = nullptr) {
    for (int f = 0; f < 2000; ++f) {
      ExactTextures::Found found = textures->find(b, key);
      textures->endFrame();
      if (found.texture()) {
        if (frames) *frames = f + 1;
        return found.texture();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return nullptr;
  }
  // The colour at the middle of `texture` (copied to the surface's corner).
  SDL_Color middle(SDL_Texture* texture) {
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    SDL_Rect to{0, 0, w, h};
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(renderer, texture, nullptr, &to);
    const auto* px =
        static_cast<const uint8_t*>(surface->pixels) + (h / 2) * surface->pitch + (w / 2) * 4;
    return {px[0], px[1], px[2], px[3]};
  }

  SDL_Surface* surface = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<ExactTextures> textures;
  std::atomic<int> refills{0};
};

TEST_F(ExactTexturesTest, ARegionDrawnSteadilyGetsATextureOfItsDrawnSizeFromItsOwnTexels) {
  auto b = picture();
  // The blue right half (2x2 texels) drawn 6x4 pixels.
  ExactTextures::Key key{b->id(), 2, 0, 2, 2, 6, 4};
  int frames = 0;
  SDL_Texture* t = drawUntilMade(b, key, &frames);
  ASSERT_TRUE(t);
  EXPECT_GE(frames, ExactTextures::kSteadyFrames + 1) << "not before it was drawn a few frames";
  int w = 0, h = 0;
  SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
  EXPECT_EQ(w, 6);
  EXPECT_EQ(h, 4);
  SDL_Color c = middle(t);
  EXPECT_EQ(c.r, 0);
  EXPECT_EQ(c.b, 255) << "the region's own texels, none of the red half";
  EXPECT_TRUE(textures->find(b, key).opaque);
  EXPECT_EQ(refills, 1) << "made once";
}

TEST_F(ExactTexturesTest, RegionsNotDrawnForAWhileOrOfAChangedPictureAreDropped) {
  auto b = picture();
  ExactTextures::Key left{b->id(), 0, 0, 2, 2, 1, 1}, right{b->id(), 2, 0, 2, 2, 1, 1};
  for (int f = 0; f < 2000 && textures->size() < 2; ++f) {  // both drawn every frame
    textures->find(b, left);
    textures->find(b, right);
    textures->endFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(textures->size(), 2u);
  // The left one goes on being drawn, the right one not.
  for (int f = 0; f < ExactTextures::kIdleFrames + 1; ++f) {
    EXPECT_TRUE(textures->find(b, left).texture());
    textures->endFrame();
  }
  EXPECT_EQ(textures->size(), 1u) << "only the one still drawn is kept";
  b->touch();  // the picture changed
  EXPECT_FALSE(textures->find(b, left).texture()) << "never the old pixels";
  textures->endFrame();
  EXPECT_EQ(textures->size(), 0u);
}

TEST_F(ExactTexturesTest, RegionsWhosePixelsCannotBeMadeGetNoTextureAndAreNotTriedAgain) {
  // Pixels only in memory (no refill), a refill that fails, a region past the picture's edge:
  // drawn as they are, and a making that failed is not run again frame after frame.
  auto inMemory = std::make_shared<Bitmap>(4, 2);
  auto failing = std::make_shared<Bitmap>(4, 2);
  failing->setRefill([this](std::vector<uint8_t>&) {
    ++refills;
    return false;
  });
  auto fine = picture();
  struct Case {
    const char* what;
    std::shared_ptr<Bitmap> bitmap;
    ExactTextures::Key key;
    int refills;
  } cases[] = {
      {"in memory", inMemory, {inMemory->id(), 0, 0, 4, 2, 2, 1}, 0},
      {"failing refill", failing, {failing->id(), 0, 0, 4, 2, 2, 1}, 1},
      {"past the edge", fine, {fine->id(), 3, 0, 2, 2, 2, 1}, 1},
  };
  for (const Case& c : cases) {
    refills = 0;
    for (int f = 0; f < 200; ++f) {
      EXPECT_FALSE(textures->find(c.bitmap, c.key).texture()) << c.what;
      textures->endFrame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(refills, c.refills) << c.what;
    EXPECT_EQ(textures->size(), 0u) << c.what;
  }
}

}  // namespace
}  // namespace fl::detail
