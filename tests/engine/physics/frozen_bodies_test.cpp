// Fully frozen dynamic bodies (FreezeAll) moved by code inside a large static collider, as the
// draw-path characters walk inside the playfield's box: the simulation never pushes them, so
// they touch only what their shapes really reach.
#include <algorithm>

#include "physics_fixture.h"

namespace fl::test {
namespace {

bool journalHas(const std::string& line) {
  return std::find(journal().begin(), journal().end(), line) != journal().end();
}

class FrozenBodies : public PhysicsTest {
 protected:
  /// The playfield: a static box of 10.8 x 19.2 around the origin.
  void room() { box("Room", {0, 0}, {10.8f, 19.2f}); }
  /// A FreezeAll dynamic body of 0.9 x 2.5 without gravity at `at`.
  Node* frozen(const std::string& name, Vec2 at) {
    Node* n = dynamicBox(name, at, {0.9f, 2.5f});
    body(n)->setGravityScale(0);
    body(n)->setConstraints(Constraints::FreezeAll);
    return n;
  }
};

struct RoomCase {
  const char* name;
  Vec2 start;  // the body's centre; it then walks `walk` in 40 frames
  Vec2 walk;
  Vec2 wallAt;  // a wall the body's own shape never reaches
  Vec2 wallSize;
};
void PrintTo(const RoomCase& c, std::ostream* os) {
  *os << c.name;
}

class FrozenInRoom : public FrozenBodies, public ::testing::WithParamInterface<RoomCase> {};

TEST_P(FrozenInRoom, TouchesOnlyWhatItsShapeReaches) {
  const RoomCase& c = GetParam();
  room();
  box("Wall", c.wallAt, c.wallSize);
  Node* n = frozen("Body", c.start);
  frames(3);
  for (int i = 1; i <= 40; ++i) {
    Vec2 at = c.start + c.walk * (float(i) / 40);
    n->setPosition(at);
    frames(1);
    ASSERT_FLOAT_EQ(n->position().x, at.x);
    ASSERT_FLOAT_EQ(n->position().y, at.y);
  }
  EXPECT_TRUE(journalHas("Body.collisionEnter:Room")) << "contacts are still reported";
  EXPECT_FALSE(journalHas("Body.collisionEnter:Wall"));
  EXPECT_FALSE(journalHas("Wall.collisionEnter:Body"));
}

INSTANTIATE_TEST_SUITE_P(
    Walks, FrozenInRoom,
    ::testing::Values(
        // Equally far from both sides: the push would go right, into the wall.
        RoomCase{"MiddleWallRight", {0, -3.75f}, {0, 8}, {1.8f, 0.5f}, {0.6f, 3.9f}},
        RoomCase{"NearTheRightSide", {3.8f, -4.25f}, {0, 9}, {5.0f, 0}, {0.6f, 4.9f}},
        RoomCase{"NearTheLeftSide", {-3.8f, -4.25f}, {0, 9}, {-5.0f, 0}, {0.6f, 4.9f}},
        RoomCase{"NearTheBottom", {0, -8.0f}, {2, 0}, {0, -9.45f}, {4, 0.2f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrozenBodies, TwoOverlappingFrozenBodiesTouchAndStay) {
  room();
  Node* a = frozen("A", {0, 0});
  Node* b = frozen("B", {0.5f, 0});
  frames(10);
  EXPECT_TRUE(journalHas("A.collisionEnter:B"));
  EXPECT_TRUE(journalHas("B.collisionEnter:A"));
  EXPECT_FLOAT_EQ(a->position().x, 0);
  EXPECT_FLOAT_EQ(b->position().x, 0.5f);
}

TEST_F(FrozenBodies, AFreeBodyStillRestsOnAFrozenOne) {
  physics->setGravity({0, -9.81f});
  frozen("Floor", {0, 0});
  Node* falling = dynamicBox("Falling", {0, 3});
  frames(120);
  EXPECT_TRUE(journalHas("Falling.collisionEnter:Floor"));
  // Resting on the frozen body's top (1.25) with its half height (0.5), not fallen through.
  EXPECT_NEAR(falling->position().y, 1.75f, 0.05f);
  EXPECT_NEAR(body(falling)->velocity().y, 0, 0.05f);
}

}  // namespace
}  // namespace fl::test
