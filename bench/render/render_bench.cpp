// The software (offscreen) renderer's cost per frame for a busy scene: 500 sprites, 20 lines
// and 50 UI elements (images, some filled, and texts), at several screen sizes, with sprites
// turned at random angles or upright (SDL's software renderer copies upright quads faster).
#include <benchmark/benchmark.h>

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

void buildScene(int sprites, int lines, int uiElements, bool turned) {
  auto& lib = SpriteLibrary::global();
  for (int i = 0; i < 4; ++i) {
    auto b = std::make_shared<Bitmap>(64, 64);
    b->fill({0.25f * i, 1 - 0.25f * i, 0.5f, 1});
    lib.addBitmap("s" + std::to_string(i), b, {0.5f, 0.5f}, 100);
  }
  auto* cam = Node::create("Main Camera")->addComponent<Camera>();
  cam->node()->setPosition({0, 0, -10});
  unsigned seed = 7;
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<float>((seed >> 8) & 0xffff) / 65535.0f;
  };
  for (int i = 0; i < sprites; ++i) {
    Node* n = Node::create("Sprite");
    n->setPosition({next() * 5.6f - 2.8f, next() * 10 - 5, 0});
    float angle = next() * 360;
    if (turned) n->setLocalEulerAngles({0, 0, angle});
    float s = 0.5f + next();
    n->setLocalScale({i % 2 ? s : -s, s, 1});
    auto* r = n->addComponent<SpriteRenderer>();
    r->setSprite("s" + std::to_string(i % 4));
    r->setSortingOrder(i % 5);
  }
  for (int i = 0; i < lines; ++i) {
    auto* l = Node::create("Line")->addComponent<LineRenderer>();
    std::vector<Vec3> pts;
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
    if (i % 5 == 4) {
      auto* t = n->addComponent<Text>();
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
}

void BM_SoftwareFrame(benchmark::State& state) {
  int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  bool turned = state.range(2) != 0;
  application::setScreenSize(width, height);
  World world;
  buildScene(500, 20, 50, turned);
  auto renderer = Renderer::createOffscreen();
  ui::attach(*renderer);
  renderer->renderFrame(world);  // textures and glyphs made once
  for (auto _ : state) renderer->renderFrame(world);
  state.SetLabel(std::to_string(width) + "x" + std::to_string(height) + ", sprites " +
                 (turned ? "turned" : "upright") + ": 500 sprites, 20 lines, 50 UI elements");
  SpriteLibrary::global().clear();
}
BENCHMARK(BM_SoftwareFrame)
    ->Args({540, 960, 1})
    ->Args({720, 1280, 1})
    ->Args({1080, 1920, 1})
    ->Args({540, 960, 0})
    ->Args({1080, 1920, 0})
    ->Unit(benchmark::kMillisecond);

// The same scene without drawing: what collecting and sorting the world costs.
void BM_SoftwareFrameEmptyScene(benchmark::State& state) {
  application::setScreenSize(1080, 1920);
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
