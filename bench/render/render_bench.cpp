// The software (offscreen) renderer's cost per frame for a busy scene: 500 sprites, 20 lines
// and 50 UI elements (images, some filled, and texts), at several screen sizes, with sprites
// turned at random angles or upright. Beside it, the peer: SDL's own software renderer drawing
// the same 500 turned sprites (same textures, places, angles and sizes) with SDL_RenderCopyExF.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/render/bitmap.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_layer.h"

namespace fl {
namespace {

/// Builds the scene; returns its four sprite pictures.
std::vector<std::shared_ptr<Bitmap>> buildScene(int sprites, int lines, int uiElements,
                                                bool turned) {
  // Node::create is given no world here, so each caller declares its World before calling this and
  // then renders or walks that same World.
  auto& lib = SpriteLibrary::global();
  std::vector<std::shared_ptr<Bitmap>> pictures;
  for (int i = 0; i < 4; ++i) {
    auto b = std::make_shared<Bitmap>(64, 64);
    // The four pictures are opaque and run from green towards red: i = 0 gives (0, 1, 0.5) and i =
    // 3 gives (0.75, 0.25, 0.5).
    b->fill({0.25f * i, 1 - 0.25f * i, 0.5f, 1});
    // 64 pixels at 100 per unit make a sprite 0.64 units wide at scale 1. The SDL peer below
    // repeats that 0.64, so the two must change together.
    lib.addBitmap("s" + std::to_string(i), b, {0.5f, 0.5f}, 100);
    pictures.push_back(b);
  }
  auto* cam = Node::create("Main Camera")->addComponent<Camera>();
  cam->node()->setPosition({0, 0, -10});
  unsigned seed = 7;
  // A fixed seed gives the same sequence on every call, so runs can be compared. The unsigned
  // arithmetic wraps by definition; bits 8 to 23 of the seed are scaled to 0..1, both ends
  // included.
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<float>((seed >> 8) & 0xffff) / 65535.0f;
  };
  for (int i = 0; i < sprites; ++i) {
    Node* n = Node::create("Sprite");
    // Braces evaluate left to right, so x takes the first number and y the second: x lies in
    // -2.8..2.8 and y in -5..5.
    n->setPosition({next() * 5.6f - 2.8f, next() * 10 - 5, 0});
    // The angle is drawn even for upright sprites. Otherwise every later number would shift, and
    // the two variants would differ in places and sizes as well as in angle.
    float angle = next() * 360;
    if (turned) n->setLocalEulerAngles({0, 0, angle});
    float s = 0.5f + next();
    // Even sprites get a negative x scale and are mirrored; the SDL peer turns that sign into a
    // horizontal flip.
    n->setLocalScale({i % 2 ? s : -s, s, 1});
    auto* r = n->addComponent<SpriteRenderer>();
    r->setSprite("s" + std::to_string(i % 4));
    // Orders cycle by 5 while pictures cycle by 4, so each sorting order holds sprites of all four
    // pictures.
    r->setSortingOrder(i % 5);
  }
  for (int i = 0; i < lines; ++i) {
    auto* l = Node::create("Line")->addComponent<LineRenderer>();
    std::vector<Vec3> pts;
    // The 30 points step evenly from x = -2.5 to 2.43, with a random height in -4..4, which makes
    // a jagged line.
    for (int k = 0; k < 30; ++k) pts.push_back({-2.5f + k * 0.17f, next() * 8 - 4, 0});
    l->setPositions(pts);
    l->setStartWidth(0.15f);
    l->setEndWidth(0.15f);
    l->setStartColor({1, 0, 0, 1});
    l->setEndColor({0, 0, 1, 1});
  }
  Node* canvas = Node::create("Canvas");
  canvas->addComponent<Canvas>();
  for (int i = 0; i < uiElements; ++i) {
    Node* n = Node::create("UI", canvas);
    auto* rt = n->addComponent<RectTransform>();
    rt->setSizeDelta({300, 120});
    rt->setAnchoredPosition({next() * 800 - 400, next() * 1600 - 800});
    // Every fifth element is a text, so 50 elements give 10 texts and 40 images. Of those images
    // the 14 whose index divides by 3 are filled radially.
    if (i % 5 == 4) {
      auto* t = n->addComponent<Text>();
      // Text indices 4, 9, 14 and so on alternate between even and odd, so both strings, and both
      // scripts, are used equally.
      t->setText(i % 2 ? "Level 12" : "第12关 开始");
      t->setFontSize(48);
    } else {
      auto* img = n->addComponent<Image>();
      img->setSprite("s" + std::to_string(i % 4));
      if (i % 3 == 0) {
        img->setType(Image::Type::Filled);
        img->setFillMethod(FillMethod::Radial360);
        img->setFillAmount(0.6f);
      }
    }
  }
  return pictures;
}

void BM_SoftwareFrame(benchmark::State& state) {
  int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  bool turned = state.range(2) != 0;
  // The size is set before the scene and the renderer are made, so both start from the size being
  // measured.
  application::setScreenSize(width, height);
  World world;
  buildScene(500, 20, 50, turned);
  auto renderer = Renderer::createOffscreen();
  // Attached before the warm-up frame, so that the UI's first-time work also falls outside the
  // timed loop.
  ui::attach(*renderer);
  renderer->renderFrame(world);  // textures and glyphs made once
  for (auto _ : state) renderer->renderFrame(world);
  state.SetLabel(std::to_string(width) + "x" + std::to_string(height) + ", sprites " +
                 (turned ? "turned" : "upright") + ": 500 sprites, 20 lines, 50 UI elements");
  // The sprite library is global and outlives the World, so its entries are dropped here before
  // another benchmark registers the same names.
  SpriteLibrary::global().clear();
}
BENCHMARK(BM_SoftwareFrame)
    ->Args({540, 960, 1})
    ->Args({720, 1280, 1})
    ->Args({1080, 1920, 1})
    ->Args({540, 960, 0})
    ->Args({1080, 1920, 0})
    ->Unit(benchmark::kMillisecond);

// SDL's software renderer onto a surface drawing the scene's sprites as turned copies.
void BM_SdlSoftwareTurnedSprites(benchmark::State& state) {
  int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  application::setScreenSize(width, height);
  World world;
  // Sprites are built before lines and UI, so asking for none of those leaves the random numbers
  // of the 500 sprites as they are in the full scene.
  auto pictures = buildScene(500, 0, 0, true);
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
  // The same four textures and the sprites' screen rectangles and angles.
  std::vector<SDL_Texture*> textures;
  for (const auto& b : pictures) {
    SDL_Texture* t = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                       b->width(), b->height());
    // The pitch is in bytes: 4 for each RGBA pixel, so 256 for a 64-pixel row.
    SDL_UpdateTexture(t, nullptr, b->pixels().data(), b->width() * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    textures.push_back(t);
  }
  // One sprite's SDL arguments, worked out before timing so that the loop measures drawing and not
  // the transforms.
  struct Copy {
    SDL_Texture* texture;
    SDL_FRect dst;
    double angle;
    SDL_RendererFlip flip;
    int order;
  };
  std::vector<Copy> copies;
  Camera* cam = Camera::main();
  float ppu = cam->pixelsPerUnit(width, height);
  // Counts sprites, not nodes. The texture choice matches buildScene as long as forEachNode visits
  // the sprites in the order they were created.
  int i = 0;
  world.forEachNode([&](Node* node) {
    Node& n = *node;
    auto* r = n.getComponent<SpriteRenderer>();
    if (!r) return;
    Vec2 c = cam->worldToScreen(n.position(), width, height);
    Vec3 sc = n.localScale();
    // The sign of the scale becomes the flip, so only its size counts here: a scale of 1.5 is 0.96
    // units, times the pixels per unit.
    float w = 0.64f * std::fabs(sc.x) * ppu, h = 0.64f * std::fabs(sc.y) * ppu;
    // SDL wants the top left corner with y growing downwards. For height 960, c.y = 700 and h =
    // 100 the top is 960 - 700 - 50 = 210. The angle is negated because SDL turns clockwise for
    // positive angles.
    copies.push_back({textures[i % 4],
                      {c.x - w / 2, height - c.y - h / 2, w, h},
                      -n.localEulerAngles().z,
                      sc.x < 0 ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE,
                      r->sortingOrder()});
    ++i;
  });
  // A stable sort keeps sprites of equal order in the order they were visited, so overlaps are the
  // same on each run.
  std::stable_sort(copies.begin(), copies.end(),
                   [](const Copy& a, const Copy& b) { return a.order < b.order; });
  for (auto _ : state) {
    SDL_SetRenderDrawColor(sdl, 48, 77, 120, 255);
    SDL_RenderClear(sdl);
    for (const Copy& c : copies)
      SDL_RenderCopyExF(sdl, c.texture, nullptr, &c.dst, c.angle, nullptr, c.flip);
    // SDL may queue render commands; the flush makes the drawing happen inside the iteration that
    // is being timed.
    SDL_RenderFlush(sdl);
  }
  state.SetLabel(std::to_string(width) + "x" + std::to_string(height) +
                 ": SDL's software renderer, the same 500 turned sprites");
  // Textures belong to the renderer and the renderer draws into the surface, so they are released
  // in that order.
  for (SDL_Texture* t : textures) SDL_DestroyTexture(t);
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
  SpriteLibrary::global().clear();
}
BENCHMARK(BM_SdlSoftwareTurnedSprites)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond);

// Our renderer on the same 500 turned sprites alone (no lines, no UI).
void BM_SoftwareTurnedSpritesOnly(benchmark::State& state) {
  int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  application::setScreenSize(width, height);
  World world;
  buildScene(500, 0, 0, true);
  auto renderer = Renderer::createOffscreen();
  // One untimed frame first, so that one-time set-up is left out of the figures, as in
  // BM_SoftwareFrame.
  renderer->renderFrame(world);
  for (auto _ : state) renderer->renderFrame(world);
  state.SetLabel(std::to_string(width) + "x" + std::to_string(height) +
                 ": ours, the same 500 turned sprites");
  SpriteLibrary::global().clear();
}
BENCHMARK(BM_SoftwareTurnedSpritesOnly)
    ->Args({540, 960})
    ->Args({1080, 1920})
    ->Unit(benchmark::kMillisecond);

// The scene's parts alone: its 20 lines, or its 50 UI elements.
void BM_SoftwarePart(benchmark::State& state) {
  application::setScreenSize(540, 960);
  World world;
  bool lines = state.range(0) == 0;
  // Without sprites the random sequence starts at the lines or the UI, so these lie in other
  // places than in the full scene, where 500 sprites take 2,000 numbers first. The turned flag has
  // no effect here.
  buildScene(0, lines ? 20 : 0, lines ? 0 : 50, true);
  auto renderer = Renderer::createOffscreen();
  ui::attach(*renderer);
  renderer->renderFrame(world);
  for (auto _ : state) renderer->renderFrame(world);
  state.SetLabel(lines ? "540x960: the 20 lines alone" : "540x960: the 50 UI elements alone");
  SpriteLibrary::global().clear();
}
BENCHMARK(BM_SoftwarePart)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same scene without drawing: what collecting and sorting the world costs.
void BM_SoftwareFrameEmptyScene(benchmark::State& state) {
  application::setScreenSize(1080, 1920);
  // buildScene is not called, so no camera, sprite, line or canvas is created, and no sprite
  // library entries need clearing afterwards.
  World world;
  auto renderer = Renderer::createOffscreen();
  ui::attach(*renderer);
  for (auto _ : state) renderer->renderFrame(world);
  state.SetLabel("1080x1920: clear only");
}
BENCHMARK(BM_SoftwareFrameEmptyScene)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fl

BENCHMARK_MAIN();
