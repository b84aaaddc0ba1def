// A body swept along a straight move meets what lies on the way, also a wall thinner than the
// move, nearest first; what it overlaps at the start is left out, what it still overlaps at the
// end is marked.
#include "tests/engine/physics/physics_fixture.h"

namespace fl::test {
namespace {

using Sweep = PhysicsTest;

TEST_F(Sweep, MeetsEveryColliderOnTheWayNearestFirst) {
  Node* mover = dynamicBox("Mover", {-5, 0}, {0.2f, 0.2f});
  body(mover)->setGravityScale(0);
  box("Wall", {0, 0}, {0.1f, 4});
  Node* area = box("Area", {2, 0}, {1, 1});
  area->getComponent<BoxCollider2D>()->setTrigger(true);
  box("Start", {-5, 0}, {1, 1});  // overlapped at the start
  box("End", {4.5f, 0}, {1, 1});  // overlapped at the end
  box("Aside", {0, 5}, {1, 1});   // off the way
  auto hits = physics->sweepBody(body(mover), {-5, 0}, {4.5f, 0});
  std::vector<std::string> names;
  for (auto& h : hits) names.push_back(h.node->name());
  ASSERT_EQ(names, (std::vector<std::string>{"Wall", "Area", "End"}));
  // The mover's right side (x + 0.1) touches the wall's left side (-0.05).
  EXPECT_NEAR(hits[0].fraction, (5 - 0.15f) / 9.5f, 0.01f);
  EXPECT_NEAR(hits[0].point.x, -0.05f, 0.02f);
  EXPECT_EQ(hits[0].own, mover->getComponent<BoxCollider2D>());
  EXPECT_FALSE(hits[0].overlapsAtEnd);
  EXPECT_FALSE(hits[1].overlapsAtEnd);
  EXPECT_TRUE(hits[2].overlapsAtEnd);
}

TEST_F(Sweep, NoMoveOrNoBodyMeetsNothing) {
  Node* mover = dynamicBox("Mover", {0, 0});
  box("Wall", {3, 0}, {0.1f, 4});
  EXPECT_TRUE(physics->sweepBody(body(mover), {0, 0}, {0, 0}).empty());
  EXPECT_TRUE(physics->sweepBody(nullptr, {0, 0}, {5, 0}).empty());
  EXPECT_TRUE(physics->sweepBody(body(mover), {0, 0}, {-5, 0}).empty()) << "the wall is behind";
  EXPECT_EQ(physics->sweepBody(body(mover), {0, 0}, {5, 0}).size(), 1u);
}

}  // namespace
}  // namespace fl::test
