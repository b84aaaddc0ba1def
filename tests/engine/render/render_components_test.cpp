/*
 * Checks sprite and line components from scene data to dump. Component types are registered first,
 * then a node is built from a JSON template or by hand, and its settings are read back through
 * getters or describe. Sprites hold only a name that is looked up in the global SpriteLibrary when
 * needed, so a picture may be registered after the component that uses it.
 */
#include "engine/render/render_components.h"

#include <gtest/gtest.h>

#include "engine/core/dump_info.h"
#include "engine/core/node_template.h"
#include "engine/core/world.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"
#include "log_capture.h"
#include "test_sprites.h"

namespace fl::test {
namespace {

// Each test gets its own World, but the sprite library is global: names left in it would be found
// by the next test, so TearDown clears it.
class Components : public ::testing::Test {
 protected:
  void SetUp() override { registerRenderComponents(); }
  void TearDown() override { SpriteLibrary::global().clear(); }
  World world;
};

TEST_F(Components, SceneDataConfiguresSpritesAndLines) {
  auto t = NodeTemplate::parse(R"({"name": "Thing", "components": [
      {"type": "SpriteRenderer", "sprite": "man", "color": "#ff000080", "flipX": true,
       "sortingOrder": 4},
      {"type": "LineRenderer", "positions": [[0, 0], [1, 2, 0]], "color": [0, 1, 0],
       "endColor": [0, 0, 1], "width": 0.3, "endWidth": 0.1, "sortingOrder": -2}]})",
                               "thing.json");
  ASSERT_TRUE(t);
  Node* n = t->instantiate();
  auto* s = n->getComponent<SpriteRenderer>();
  auto* l = n->getComponent<LineRenderer>();
  ASSERT_TRUE(s && l);
  EXPECT_EQ(s->spriteName(), "man");
  // The last two hex digits are alpha: 0x80 is 128 of 255, about 0.502.
  EXPECT_NEAR(s->color().a, 128 / 255.f, 1e-3);
  EXPECT_TRUE(s->flipX());
  EXPECT_EQ(s->sortingOrder(), 4);
  EXPECT_EQ(l->positionCount(), 2);
  EXPECT_EQ(l->startColor(), (Color{0, 1, 0, 1}));
  EXPECT_EQ(l->endColor(), (Color{0, 0, 1, 1}));
  EXPECT_FLOAT_EQ(l->startWidth(), 0.3f);
  EXPECT_FLOAT_EQ(l->endWidth(), 0.1f);
  EXPECT_EQ(l->sortingOrder(), -2);
}

TEST_F(Components, SpriteNativeSizeFollowsTheLibraryAndAMissingNameLogsOnce) {
  Node* n = Node::create("S");
  auto* s = n->addComponent<SpriteRenderer>();
  s->setSprite("later");
  {
    // Captures errors only within this block; both lookups fail, yet one line is expected.
    ErrorLog errors;
    EXPECT_EQ(s->nativeSize(), (Vec2{}));
    EXPECT_EQ(s->nativeSize(), (Vec2{}));
    EXPECT_EQ(errors.lines.size(), 1u) << "one line per name, not one per frame";
    EXPECT_TRUE(errors.contains("later"));
  }
  SpriteLibrary::global().addBitmap("later", solid(50, 150, {1, 1, 1, 1}), {0.5f, 0.5f}, 50);
  EXPECT_EQ(s->nativeSize(), (Vec2{1, 3})) << "registered afterwards, found without a reset";
  DumpInfo info;
  s->describe(info);
  EXPECT_EQ(info.sprite, "later");
}

TEST_F(Components, LinePointsCanBeCountedSetAndEmptied) {
  auto* l = Node::create("L")->addComponent<LineRenderer>();
  l->setPositionCount(3);
  l->setPosition(0, {1, 1, 0});
  l->setPosition(2, {3, 4, 0});
  // Points that were added by the count but not set are zero.
  EXPECT_EQ(l->getPosition(1), (Vec3{}));
  EXPECT_EQ(l->getPosition(2), (Vec3{3, 4, 0}));
  l->setPositionCount(2);
  EXPECT_EQ(l->positions(), (std::vector<Vec3>{{1, 1, 0}, {}}));
  {
    ErrorLog errors;
    l->setPosition(2, {9, 9, 9});
    l->setPosition(-1, {9, 9, 9});
    // The third error: an index equal to the count, a negative one and this read each log one, and
    // the two points stay as they were.
    EXPECT_EQ(l->getPosition(5), (Vec3{}));
    EXPECT_EQ(errors.lines.size(), 3u);
    EXPECT_EQ(l->positionCount(), 2);
  }
  l->setPositionCount(0);
  EXPECT_EQ(l->positionCount(), 0);
  l->setPositionCount(-4);
  EXPECT_EQ(l->positionCount(), 0);
}

TEST_F(Components, DumpShowsLinePointsInWorldUnits) {
  Node* parent = Node::create("P");
  parent->setPosition({10, 0, 0});
  parent->setLocalScale({2, 2, 1});
  auto* l = Node::create("L", parent)->addComponent<LineRenderer>();
  l->setPositions({{0, 0, 0}, {1, 1, 0}});
  DumpInfo world;
  l->describe(world);
  EXPECT_EQ(*world.linePoints, (std::vector<Vec3>{{0, 0, 0}, {1, 1, 0}}));
  l->setUseWorldSpace(false);
  // With world space off the points go through the parent: (1, 1) scaled by 2 and moved by 10 is
  // (12, 2). Before, they came out as given, whatever the parent.
  DumpInfo local;
  l->describe(local);
  ASSERT_EQ(local.linePoints->size(), 2u);
  EXPECT_EQ((*local.linePoints)[0], (Vec3{10, 0, 0}));
  EXPECT_EQ((*local.linePoints)[1], (Vec3{12, 2, 0}));
}

}  // namespace
}  // namespace fl::test
