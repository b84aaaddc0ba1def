#include "engine/render/screen_bounds.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/render/camera.h"
#include "engine/render/node_draw_hooks.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"
#include "test_sprites.h"

namespace fl::test {
namespace {

// A 200 x 400 screen and a camera at the origin showing 10 units of height: 40 pixels a unit,
// world (0, 0) at pixel (100, 200).
class ScreenBoundsOfDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    application::setScreenSize(200, 400);
    Node::create("Main Camera")->addComponent<Camera>()->node()->setPosition({0, 0, -10});
    // 40 x 40 pixels (1 x 1 unit, pivot in the middle) that show only in their top left
    // quarter: columns 0..19, rows 0..19 from the top.
    auto margins = std::make_shared<Bitmap>(40, 40);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) margins->setPixel(x, y, {1, 1, 1, 1});
    SpriteLibrary::global().addBitmap("corner", margins, {0.5f, 0.5f}, 40);
    SpriteLibrary::global().addBitmap("white", solid(40, 40, {1, 1, 1, 1}), {0, 0}, 40);
  }
  void TearDown() override {
    SpriteLibrary::global().clear();
    if (hook) draw_hooks::remove(hook);
  }
  static ScreenBounds bounds(const Node& n) {
    ScreenBounds b{{-1, -1}, {-1, -1}};
    EXPECT_TRUE(worldDrawingScreenBounds(n, b)) << n.name();
    return b;
  }

  World world;
  int hook = 0;
};

TEST_F(ScreenBoundsOfDrawing, ASpriteCountsByThePartItsPictureShows) {
  auto* s = Node::create("Sprite")->addComponent<SpriteRenderer>();
  s->setSprite("corner");
  s->node()->setPosition({1, 2, 0});  // centre at pixel (140, 280)
  s->node()->setLocalScale({2, 2, 1});
  ScreenBounds b = bounds(*s->node());
  // The picture's top left quarter, two units across: pixels 100..140, 280..320.
  EXPECT_FLOAT_EQ(b.min.x, 100);
  EXPECT_FLOAT_EQ(b.max.x, 140);
  EXPECT_FLOAT_EQ(b.min.y, 280);
  EXPECT_FLOAT_EQ(b.max.y, 320);

  s->setFlipX(true);  // the quarter shows on the right now
  b = bounds(*s->node());
  EXPECT_FLOAT_EQ(b.min.x, 140);
  EXPECT_FLOAT_EQ(b.max.x, 180);
}

TEST_F(ScreenBoundsOfDrawing, HookedDrawingJoinsTheNodesOwnSprites) {
  Node* n = Node::create("Skeleton");
  n->setPosition({-1, 0, 0});
  hook = draw_hooks::add(DrawSpace::World, [n](const Node& node, NodeDrawing& out) {
    if (&node != n) return;
    // Two attachments a unit apart: node-local 0..1 and 2..3 on x.
    out.items.push_back({"white", Affine2{}, {1, 1, 1, 1}});
    out.items.push_back({"white", Affine2::trs({2, 0}, 0, {1, 1}), {1, 1, 1, 1}});
  });
  ScreenBounds b = bounds(*n);
  EXPECT_FLOAT_EQ(b.min.x, 60);
  EXPECT_FLOAT_EQ(b.max.x, 180);
  EXPECT_FLOAT_EQ(b.min.y, 200);
  EXPECT_FLOAT_EQ(b.max.y, 240);
}

TEST_F(ScreenBoundsOfDrawing, NothingDrawnOrNothingToSeeItWithGivesNoBounds) {
  ScreenBounds b;
  Node* empty = Node::create("Empty");
  EXPECT_FALSE(worldDrawingScreenBounds(*empty, b));
  auto* s = Node::create("Hidden")->addComponent<SpriteRenderer>();
  s->setSprite("white");
  s->node()->setActive(false);
  EXPECT_FALSE(worldDrawingScreenBounds(*s->node(), b));
  s->node()->setActive(true);
  EXPECT_TRUE(worldDrawingScreenBounds(*s->node(), b));
  Node::findActive("Main Camera")->setActive(false);
  EXPECT_FALSE(worldDrawingScreenBounds(*s->node(), b)) << "no camera";
}

}  // namespace
}  // namespace fl::test
