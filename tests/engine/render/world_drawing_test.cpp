/*
 * Renders small worlds off screen and compares single pixels with worked-out colours, so that the
 * path from node transform through camera, sorting and blending to the finished bitmap is checked
 * as a whole. The fixture sets up the screen, a camera and two sprites before a test body runs; a
 * test then places nodes, calls frame() and probes the bitmap, whose y counts upward from the
 * bottom. The sprite library and the draw hooks are reached globally and not through the fixture,
 * so sprites are cleared and hooks removed again here.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/render/camera.h"
#include "engine/render/draw_layer.h"
#include "engine/render/line_renderer.h"
#include "engine/render/node_draw_hooks.h"
#include "engine/render/painter.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"
#include "frame_probe.h"
#include "test_sprites.h"

namespace fl::test {
namespace {

// A 200 x 400 screen and a camera at the origin showing 10 units of height: 40 pixels a unit,
// world (0, 0) at pixel (100, 200).
class WorldDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    application::setScreenSize(200, 400);
    auto* cam = Node::create("Main Camera")->addComponent<Camera>();
    // Ten units back along z, so the depths used below (-1 to 3) all lie in front of the camera.
    cam->node()->setPosition({0, 0, -10});
    cam->setBackgroundColor(kBack);
    auto& lib = SpriteLibrary::global();
    lib.addPng("halves", halvesPng(40, 40, kRed, kBlue), {0.5f, 0.5f}, 40);  // 1 x 1 unit
    lib.addBitmap("white", solid(40, 40, kWhite), {0, 0}, 40);               // pivot bottom left
  }
  // The library outlives the fixture, so its sprites are dropped here and the next test starts
  // from its own set.
  void TearDown() override { SpriteLibrary::global().clear(); }

  // Returns the renderer, so that a test can go on to colour, disable or move the new node. A
  // position maps to pixel (100 + 40x, 200 + 40y): {-2, 2, 0} lands on (20, 280), and "white",
  // with its pivot at the bottom left, then covers 20..60 x 280..320.
  SpriteRenderer* sprite(const char* name, const char* spriteName, Vec3 at, int order = 0) {
    auto* s = Node::create(name)->addComponent<SpriteRenderer>();
    s->setSprite(spriteName);
    s->node()->setPosition(at);
    s->setSortingOrder(order);
    return s;
  }
  std::shared_ptr<Bitmap> frame() {
    renderer->renderFrame(world);
    return renderer->lastFrame();
  }

  World world;
  // Declared after the world and therefore destroyed before it.
  std::unique_ptr<Renderer> renderer = Renderer::createOffscreen();
};

TEST_F(WorldDrawing, SpritesLandWhereTheCameraPutsThemWithPivotFlipAndRotation) {
  sprite("Plain", "halves", {-1, 2, 0});  // centre at pixel (60, 280)
  sprite("Flipped", "halves", {1, 2, 0})  // centre at pixel (140, 280)
      ->node()
      ->setLocalScale({-1, 1, 1});
  // A quarter turn counter-clockwise carries the left side to the bottom: the red half, centred 10
  // pixels left of the pivot, ends up 10 pixels below it, at (60, 110).
  sprite("Turned", "halves", {-1, -2, 0})  // centre at pixel (60, 120)
      ->node()
      ->setLocalEulerAngles({0, 0, 90});
  sprite("Pivot", "white", {1, -2, 0});  // covers pixels 140..180 x 120..160
  auto f = frame();
  // Fatal, because the probes below dereference the frame.
  ASSERT_TRUE(f);
  ASSERT_EQ(f->width(), 200);
  ASSERT_EQ(f->height(), 400);
  struct Probe {
    const char* what;
    int x, y;
    Color want;
  } probes[] = {
      {"plain left half", 50, 280, kRed},
      {"plain right half", 70, 280, kBlue},
      {"plain ends at its size", 85, 280, kBack},
      {"flipped left half", 130, 280, kBlue},
      {"flipped right half", 150, 280, kRed},
      {"turned: left half now below", 60, 110, kRed},
      {"turned: right half now above", 60, 130, kBlue},
      {"pivot corner inside", 142, 122, kWhite},
      {"pivot far corner inside", 178, 158, kWhite},
      {"left of the pivot", 135, 140, kBack},
      {"below the pivot", 160, 115, kBack},
  };
  for (auto& p : probes) EXPECT_TRUE(near(at(*f, p.x, p.y), p.want)) << p.what;
}

TEST_F(WorldDrawing, ColourTintsAndAlphaBlends) {
  sprite("Green", "white", {-2, 0, 0})->setColor(kGreen);
  sprite("HalfRed", "white", {1, 0, 0})->setColor({1, 0, 0, 0.5f});
  auto f = frame();
  EXPECT_TRUE(near(at(*f, 30, 220), kGreen));
  // Half of full red gives 0.5, while the frame's own alpha is expected to stay 1.
  EXPECT_TRUE(near(at(*f, 160, 220), {0.5f, 0, 0, 1}));
}

TEST_F(WorldDrawing, SortingOrderThenDepthThenHierarchyDecideWhatIsOnTop) {
  // Each pair overlaps at the probed pixel; the expected colour is the one on top.
  sprite("HighOrderFirst", "white", {-2, 2, 0}, 5)->setColor(kGreen);
  // Created after the green one, so hierarchy alone would put red on top; the sorting order has to
  // win first.
  sprite("LowOrderLater", "white", {-2, 2, 0}, 1)->setColor(kRed);
  sprite("Near", "white", {0, 2, -1})->setColor(kBlue);  // nearer the camera
  // Also created last, so depth has to win over hierarchy: with the camera at z -10, "Near" is 9
  // units away and "Far" is 13.
  sprite("Far", "white", {0, 2, 3})->setColor(kRed);
  sprite("Earlier", "white", {-2, -2, 0})->setColor(kRed);
  sprite("Later", "white", {-2, -2, 0})->setColor(kBlue);
  auto f = frame();
  EXPECT_TRUE(near(at(*f, 30, 300), kGreen)) << "higher sorting order on top";
  EXPECT_TRUE(near(at(*f, 110, 300), kBlue)) << "same order: nearer on top";
  EXPECT_TRUE(near(at(*f, 30, 140), kBlue)) << "same order and depth: later in hierarchy on top";
}

TEST_F(WorldDrawing, InactiveNodesDisabledRenderersAndUnknownSpritesDrawNothing) {
  sprite("Inactive", "white", {-2, 0, 0})->node()->setActive(false);
  sprite("Disabled", "white", {0, 0, 0})->setEnabled(false);
  sprite("Unknown", "nope", {2, 0, 0});
  auto f = frame();
  for (int x : {90, 110, 150, 170}) EXPECT_TRUE(near(at(*f, x, 210), kBack)) << x;
}

TEST_F(WorldDrawing, LinesAreThickWithRoundCapsAndColourAlongTheirLength) {
  auto* l = Node::create("Line")->addComponent<LineRenderer>();
  l->setPositions({{-2, -3, 0}, {2, -3, 0}, {2, 3, 0}});  // pixels (20,80) (180,80) (180,320)
  l->setStartWidth(0.5f);                                 // 20 pixels wide
  l->setEndWidth(0.5f);
  l->setStartColor(kRed);
  l->setEndColor(kBlue);
  auto f = frame();
  // The colour runs by distance along the line, 160 + 240 = 400 pixels in all. The first and last
  // probes sit 2 pixels inside the ends, so they are within 1% of the pure end colours.
  Color start = at(*f, 22, 80), middle = at(*f, 180, 80), end = at(*f, 180, 318);
  EXPECT_GT(start.r, 0.9f);
  EXPECT_LT(start.b, 0.1f);
  EXPECT_NEAR(middle.r, 0.6f, 0.03f) << "the corner is 160 of 400 pixels along the length";
  EXPECT_NEAR(middle.b, 0.4f, 0.03f);
  EXPECT_GT(end.b, 0.9f);
  // Red and blue add up to about 1 at any point of the blend, so the sum tests coverage without
  // fixing the mix. Row 88 is 8 pixels from the centre line, inside the half width of 10; row 94
  // is 14 away.
  EXPECT_GT(at(*f, 100, 88).r + at(*f, 100, 88).b, 0.9f) << "inside the width";
  EXPECT_TRUE(near(at(*f, 100, 94), kBack)) << "outside the width";
  EXPECT_GT(at(*f, 13, 80).r, 0.9f) << "round cap beyond the first point";
  // This point is 7 pixels left and 9 up from the line's start, about 11.4 away: outside a cap of
  // radius 10, though a square cap would cover it.
  EXPECT_TRUE(near(at(*f, 13, 89), kBack)) << "the cap is round, not square";
  // Six pixels out both ways from the corner is about 8.5 away, within the join's radius of 10;
  // two plain butt ends would leave this spot empty.
  EXPECT_GT(at(*f, 186, 74).b + at(*f, 186, 74).r, 0.9f) << "round join outside the corner";
  l->setPositionCount(0);
  auto empty = frame();
  EXPECT_TRUE(near(at(*empty, 100, 80), kBack)) << "no points, no line";
}

TEST_F(WorldDrawing, HookedSpritesAreDrawnAtTheirNodesInSortingOrder) {
  Node* n = Node::create("Skeleton");
  n->setPosition({0, 0, 0});
  sprite("Below", "white", {0, 0, 0}, 2)->setColor(kRed);
  // The hook is asked about other nodes too, hence the early return. It captures a raw node
  // pointer, so it has to be removed while that node still exists.
  int id = draw_hooks::add(DrawSpace::World, [n](const Node& node, NodeDrawing& out) {
    if (&node != n) return;
    out.sortingOrder = 3;
    // Placed relative to the node: one unit to the left means pixels 60..100, beside the red
    // sprite at 100..140.
    out.items.push_back({"white", Affine2::trs({-1, 0}, 0, {1, 1}), kGreen});
  });
  auto f = frame();
  draw_hooks::remove(id);
  EXPECT_TRUE(near(at(*f, 70, 220), kGreen)) << "the hooked item, offset by its transform";
  EXPECT_TRUE(near(at(*f, 110, 220), kRed)) << "hooked item one unit wide only";
  EXPECT_TRUE(near(at(*frame(), 70, 220), kBack)) << "removed hooks draw nothing";
}

struct Stripe : DrawLayer {
  // The transform stretches the quad to 200 x 20 from the origin. These are screen pixels and not
  // world units, which is why the layer needs no camera.
  void draw(Painter& p, World&) override { p.quad(nullptr, {200, 0, 0, 0, 20, 0}, kGreen); }
};

TEST_F(WorldDrawing, LayersDrawOverTheWorldAndWithoutACamera) {
  sprite("Under", "white", {-1, -5, 0})->setColor(kRed);  // pixels 60..100 x 0..40
  renderer->addLayer(std::make_shared<Stripe>());         // pixels 0..200 x 0..20
  auto f = frame();
  EXPECT_TRUE(near(at(*f, 80, 10), kGreen));
  EXPECT_TRUE(near(at(*f, 80, 30), kRed));
  Node::destroy(Camera::main()->node());
  // Gives the destroyed camera a step to go away before the next render; after that the sprite is
  // gone from the picture and the stripe is still there.
  world.step(1 / 60.f);
  auto noCamera = frame();
  EXPECT_TRUE(near(at(*noCamera, 80, 30), kBack));
  EXPECT_TRUE(near(at(*noCamera, 80, 10), kGreen));
}

TEST_F(WorldDrawing, ScreenshotIsAPngOfTheFrameAtTheScreenSize) {
  sprite("Red", "white", {0, 0, 0})->setColor(kRed);
  std::string path = std::string(FLUSHLINE_BINARY_DIR) + "/render_test_shot.png";
  // A shot left by an earlier run could otherwise satisfy the checks below.
  std::remove(path.c_str());
  ASSERT_TRUE(renderer->saveScreenshot(world, path));
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  auto shot = png::decode(bytes.str(), path);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width(), 200);
  EXPECT_EQ(shot->height(), 400);
  // Also pins the row order: the sprite covers rows 200..240, and an upside-down image would show
  // row 189 here, which is background.
  EXPECT_TRUE(near(at(*shot, 110, 210), kRed));
  application::setScreenSize(100, 150);
  // The renderer was created before the resize, so the size has to be picked up at capture time.
  EXPECT_EQ(renderer->capture(world)->height(), 150) << "follows --screen";
  EXPECT_FALSE(renderer->saveScreenshot(world, "/nonexistent-dir/x.png"));
}

}  // namespace
}  // namespace fl::test
