// A small scene rendered headless through the offscreen backend, checked by colour probes:
// world sprite, line, UI image with a radial fill, Chinese text and a button.
#include <gtest/gtest.h>

#include "engine/core/node_template.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/render/render_components.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_library.h"
#include "engine/ui/button.h"
#include "engine/ui/click_handlers.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_driver.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_layer.h"
#include "tests/engine/render/frame_probe.h"
#include "tests/engine/render/test_sprites.h"

namespace fl::test {
namespace {

// Loads a small JSON scene into a world, renders it offscreen and probes pixel colours in the
// resulting bitmap. The fixture registers the component types, loads the scene and connects the UI
// to the world and the renderer; tests then change nodes or the pointer, step the world where
// input must be handled, and take a new shot. The handler component counts presses in a static,
// since the scene loader creates it and the tests hold no pointer to it. Probes count y upwards
// from the bottom of the screen.
class DemoHandlers : public Component {
  FL_COMPONENT(DemoHandlers)
 public:
  static inline int clicks = 0;
  void awake() override {
    ui::addClickHandler(*this, "BtnDemo", [] { ++clicks; });
  }
};

// 216 x 384 pixels: the canvas scale is 0.2 and the camera shows 38.4 pixels a world unit.
constexpr const char* kScene = R"({"nodes": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [
    {"type": "Camera", "orthographicSize": 5, "backgroundColor": [0.1, 0.1, 0.1]}]},
  {"name": "Box", "position": [-2, 3, 0], "components": [
    {"type": "SpriteRenderer", "sprite": "box", "color": [1, 0, 0]}]},
  {"name": "Path", "components": [
    {"type": "LineRenderer", "positions": [[0, 1.5, 0], [2, 1.5, 0]], "width": 0.3,
     "color": [0, 1, 0]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "DemoHandlers"}], "children": [
    {"name": "Dial", "components": [
      {"type": "RectTransform", "sizeDelta": [400, 400], "anchoredPosition": [0, -200]},
      {"type": "Image", "sprite": "box", "color": [0, 0, 1], "imageType": "Filled",
       "fillMethod": "Radial360", "fillOrigin": 0, "fillAmount": 0.25}]},
    {"name": "Caption", "components": [
      {"type": "RectTransform", "sizeDelta": [1000, 200], "anchoredPosition": [0, -700]},
      {"type": "Text", "text": "中文测试", "fontSize": 120, "color": [1, 1, 1],
       "alignment": "MiddleCenter"}]},
    {"name": "BtnDemo", "components": [
      {"type": "RectTransform", "sizeDelta": [500, 200], "anchoredPosition": [0, 500]},
      {"type": "Image", "color": [1, 1, 0]},
      {"type": "Button", "onClick": "BtnDemo"}]}
  ]}
]})";

class DemoScreenshot : public ::testing::Test {
 protected:
  // Registration and the sprite come before the load, because the scene names its component types
  // and sprite by string. The click count outlives a test, so it is zeroed here.
  void SetUp() override {
    application::setScreenSize(216, 384);
    registerRenderComponents();
    registerUiComponents();
    registry::add<DemoHandlers>();
    // Both halves are white, so a component's tint shows unchanged. 40 pixels at 40 per unit make
    // the sprite one world unit wide, or 38.4 screen pixels.
    SpriteLibrary::global().addPng("box", halvesPng(40, 40, {1, 1, 1, 1}, {1, 1, 1, 1}),
                                   {0.5f, 0.5f}, 40);
    auto scene = NodeTemplate::parse(kScene, "demo.json");
    ASSERT_TRUE(scene);
    scene->loadAsScene();
    ui::install(world);
    ui::attach(*renderer);
    DemoHandlers::clicks = 0;
  }
  void TearDown() override { SpriteLibrary::global().clear(); }
  // Draws the world as it stands, without stepping it. Callers keep several results and compare
  // them, so each call has to yield a bitmap of its own.
  std::shared_ptr<Bitmap> shot() {
    renderer->renderFrame(world);
    return renderer->lastFrame();
  }
  // Pixels of the screen-space box (x0..x1, y0..y1) brighter than `level` in every channel.
  static int lit(const Bitmap& f, int x0, int y0, int x1, int y1, float level = 0.6f) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        Color c = at(f, x, y);
        // The comparison adds 1 or 0. Needing every channel leaves only white text: the yellow
        // button has no blue and the 0.1 background is too dark.
        n += c.r > level && c.g > level && c.b > level;
      }
    return n;
  }

  World world;
  std::unique_ptr<Renderer> renderer = Renderer::createOffscreen();
};

TEST_F(DemoScreenshot, EveryElementIsDrawnWhereTheSceneSays) {
  auto f = shot();
  ASSERT_TRUE(f);
  const Color back{0.1f, 0.1f, 0.1f, 1};
  struct Probe {
    const char* what;
    int x, y;
    Color want;
  } probes[] = {
      {"sprite centre", 31, 307, {1, 0, 0, 1}},
      {"sprite edge is its size", 31 + 22, 307, back},
      {"line", 150, 250, {0, 1, 0, 1}},
      {"beyond the line's width", 150, 250 + 8, back},
      // Dial: centre (108, 152), 80 pixels; a quarter swept clockwise from six o'clock.
      {"radial fill: filled quarter", 108 - 25, 152 - 10, {0, 0, 1, 1}},
      {"radial fill: not yet filled", 108 + 25, 152 - 10, back},
      {"radial fill: upper half empty", 108 - 25, 152 + 20, back},
      {"button", 108, 292 - 15, {1, 1, 0, 1}},
  };
  // Probe positions follow from the scene: the sprite at (-2, 3) lies at x = 108 - 2 * 38.4 = 31
  // and y = 192 + 3 * 38.4 = 307. Its half width is 19.2, so 22 pixels to the right is background.
  for (auto& p : probes) EXPECT_TRUE(near(at(*f, p.x, p.y), p.want)) << p.what;
  // Caption: centre (108, 52), 200 x 40 pixels, 24-pixel glyphs.
  EXPECT_GT(lit(*f, 58, 40, 158, 64), 60) << "glyph pixels in the caption's middle";
  EXPECT_EQ(lit(*f, 0, 40, 50, 64), 0) << "centred: nothing at the far left";
  EXPECT_TRUE(renderer->saveScreenshot(world, FLUSHLINE_BINARY_DIR "/ui_demo_screenshot.png"));
}

TEST_F(DemoScreenshot, ChineseGlyphsAreRealLettersNotPlaceholderBoxes) {
  auto* caption = Node::findActive("Canvas/Caption")->getComponent<Text>();
  auto render = [&](const char* s) {
    caption->setText(s);
    return shot();
  };
  auto zhong = render("中"), wen = render("文"), empty = render("");
  int a = lit(*zhong, 58, 40, 158, 64), b = lit(*wen, 58, 40, 158, 64);
  EXPECT_GT(a, 20);
  EXPECT_GT(b, 20);
  EXPECT_EQ(lit(*empty, 58, 40, 158, 64), 0);
  int differ = 0;
  // A centred 24-pixel glyph spans about x 96 to 120, inside this window. Identical placeholder
  // boxes would leave the count at 0, and the 0.3 tolerance passes over faint differences.
  for (int y = 40; y < 64; ++y)
    for (int x = 90; x < 126; ++x) differ += !near(at(*zhong, x, y), at(*wen, x, y), 0.3f);
  EXPECT_GT(differ, 20) << "two different letters draw differently";
}

TEST_F(DemoScreenshot, AScriptedPressOfTheButtonRunsItsHandlerAndShowsThePressedLook) {
  Vec2 button{108, 292};
  world.pointer() = {true, true, false, button};
  // The press is handled during the step, so the step must come before the shot for the pressed
  // look to show.
  world.step(1 / 60.f);
  auto pressed = shot();
  EXPECT_LT(at(*pressed, 108, 277).r, 0.9f) << "darker while held";
  world.pointer() = {false, false, true, button};
  world.step(1 / 60.f);
  EXPECT_EQ(DemoHandlers::clicks, 1);
  EXPECT_TRUE(near(at(*shot(), 108, 277), {1, 1, 0, 1})) << "normal look after the release";
  // Each route adds one click: the release made 1, the handler's name makes 2 and the button's
  // path makes 3.
  EXPECT_TRUE(ui::pressHandler("BtnDemo"));
  EXPECT_TRUE(ui::clickButton("Canvas/BtnDemo"));
  EXPECT_EQ(DemoHandlers::clicks, 3);
}

TEST_F(DemoScreenshot, UiDrawsOverTheWorldAndFillsFollowTheirAmount) {
  auto* dial = Node::findActive("Canvas/Dial")->getComponent<Image>();
  dial->setFillAmount(1);
  EXPECT_TRUE(near(at(*shot(), 108 + 25, 152 + 20), {0, 0, 1, 1}));
  dial->setFillAmount(0);
  // This point is blue at the scene's amount of 0.25, so background here shows that the fill has
  // gone.
  EXPECT_TRUE(near(at(*shot(), 108 - 25, 152 - 10), {0.1f, 0.1f, 0.1f, 1}));
  // Move the world's box under the button: the UI stays on top.
  Node::findActive("Box")->setPosition({0, 2.6f, 0});  // pixel (108, 292)
  // The red sprite spans 38.4 pixels around this point, so yellow here means the button was drawn
  // over it.
  EXPECT_TRUE(near(at(*shot(), 108, 292), {1, 1, 0, 1}));
}

}  // namespace
}  // namespace fl::test
