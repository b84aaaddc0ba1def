// Node tweens: world and local moves, single-axis moves, rotations by the shortest way and by
// full turns, world rotation and scale.
#include "engine/tween/tween.h"
#include "tween_fixture.h"

namespace fl::test {
namespace {

using NodeTweens = TweenTest;

// The parent's offset, quarter turn and scale make local and world coordinates differ, so writing
// the target as a local position would miss it. The half-way check also requires the path to be
// straight and even in world space.
TEST_F(NodeTweens, WorldMoveReachesTheWorldTargetUnderATransformedParent) {
  Node* parent = Node::create("Parent");
  parent->setLocalPosition({10, 0, 0});
  parent->setLocalEulerAngles({0, 0, 90});
  parent->setLocalScale({2, 2, 1});
  node->setParent(parent, false);
  Tween::move(node, {4, 6, 0}, 1).setEase(Ease::Linear);
  // Read before the first frame, while the tween has not moved the node yet.
  Vec3 start = node->position();
  frames(2);
  Vec3 half = node->position();
  EXPECT_NEAR(half.x, (start.x + 4) / 2, 1e-4f);
  EXPECT_NEAR(half.y, (start.y + 6) / 2, 1e-4f);
  frames(2);
  EXPECT_NEAR(node->position().x, 4, 1e-4f);
  EXPECT_NEAR(node->position().y, 6, 1e-4f);
}

// The start is taken at the first update, not at creation: from x = -1 to 3 the middle is 1,
// whereas the x = 1 of creation time would give 2.
TEST_F(NodeTweens, LocalMoveStartsFromWhereTheNodeIsAtItsFirstUpdate) {
  node->setLocalPosition({1, 1, 5});
  Tween::moveLocal(node, {3, -1, 5}, 1).setEase(Ease::Linear);
  node->setLocalPosition({-1, 1, 5});  // moved again before the first tween update
  frames(2);
  EXPECT_EQ(node->localPosition(), Vec3(1, 0, 5));
  frames(2);
  EXPECT_EQ(node->localPosition(), Vec3(3, -1, 5));
}

// Each single-axis tween writes its own axis and keeps whatever the others hold, so two of them
// can share a node.
TEST_F(NodeTweens, SingleAxisMovesLeaveTheOtherAxesToOthers) {
  node->setLocalPosition({0, 0, 0});
  Tween::moveLocalY(node, -8, 1).setEase(Ease::Linear);
  Tween::moveLocalX(node, 4, 1).setEase(Ease::Linear);
  frames(2);
  EXPECT_EQ(node->localPosition(), Vec3(2, -4, 0));
  Node* free = Node::create("Free");
  Tween::moveY(free, 3, 0.5f);
  free->setPosition({7, 0, 0});
  frames(1);
  // Moves x between two updates of the y tween. If that tween wrote back the x it started with,
  // the node would return to 7 instead of staying at 9.
  free->setPosition({9, free->position().y, 0});
  frames(1);
  EXPECT_EQ(free->position(), Vec3(9, 3, 0));
}

struct TurnCase {
  const char* name;
  // Degrees as they are handed to the node and the tween. Unlike the results below, they may lie
  // outside [0, 360).
  float from, to;
  RotateMode mode;
  float quarter;  ///< local z a quarter of the way, in [0, 360)
  float end;      ///< local z at the end, in [0, 360)
};

// Shortest takes the smaller turn to the target angle: 350 to 10 is +20, so a quarter is 355.
// FullTurn takes the plain difference: 350 to 10 is -340, a quarter of that is -85, which gives
// 265. A start of -90 is first read as 270, leaving +90 to go and 292.5 after a quarter.
TEST_F(NodeTweens, LocalRotationTakesTheShortestWayOrFullTurns) {
  const TurnCase cases[] = {
      {"350 to 10 goes up through 360", 350, 10, RotateMode::Shortest, 355, 10},
      {"10 to 350 goes down through 0", 10, 350, RotateMode::Shortest, 5, 350},
      {"target beyond 360 is only an angle", 0, 450, RotateMode::Shortest, 22.5f, 90},
      {"half a turn goes the positive way", 90, 270, RotateMode::Shortest, 135, 270},
      {"a full turn to 360 spins once", 0, 360, RotateMode::FullTurn, 90, 0},
      {"a full turn to -360 spins the other way", 0, -360, RotateMode::FullTurn, 270, 0},
      {"full turns read the start in [0, 360)", -90, 360, RotateMode::FullTurn, 292.5f, 0},
      {"full turn mode also goes the long way", 350, 10, RotateMode::FullTurn, 265, 10},
  };
  for (const TurnCase& c : cases) {
    SCOPED_TRACE(c.name);
    node->setLocalEulerAngles({0, 0, c.from});
    Tween::rotateLocal(node, {0, 0, c.to}, 1, c.mode).setEase(Ease::Linear);
    frames(1);
    EXPECT_NEAR(node->localEulerAngles().z, c.quarter, 1e-3f);
    // Completes the full second, so no tween is left running when the next case sets its start.
    frames(3);
    EXPECT_NEAR(node->localEulerAngles().z, c.end, 1e-3f);
  }
}

// Each loop turns by -360, read back in [0, 360), so a quarter turn from 0 shows as 270. The
// second loop must repeat the same falling angles, not swing back.
TEST_F(NodeTweens, EndlessFullTurnsKeepSpinningTheSameWay) {
  node->setLocalEulerAngles({0, 0, 0});
  Tween::rotateLocal(node, {0, 0, -360}, 1, RotateMode::FullTurn)
      .setEase(Ease::Linear)
      .setLoops(-1);
  std::vector<float> seen;
  for (int i = 0; i < 8; ++i) {
    frames(1);
    seen.push_back(node->localEulerAngles().z);
  }
  EXPECT_EQ(seen, (std::vector<float>{270, 180, 90, 0, 270, 180, 90, 0}));
}

// The node has no turn of its own, so it starts at the parent's world angle of 30 and is at 60
// half way to 90. At the end its local angle is what the parent does not supply: 90 - 30 = 60.
TEST_F(NodeTweens, WorldRotationCountsTheParentsTurn) {
  Node* parent = Node::create("Parent");
  parent->setLocalEulerAngles({0, 0, 30});
  node->setParent(parent, false);
  Tween::rotate(node, {0, 0, 90}, 1).setEase(Ease::Linear);
  frames(2);
  EXPECT_NEAR(node->eulerAngles().z, 60, 1e-3f);
  frames(2);
  EXPECT_NEAR(node->eulerAngles().z, 90, 1e-3f);
  EXPECT_NEAR(node->localEulerAngles().z, 60, 1e-3f);
}

// The start is read as a world angle, 90, so a target of 450 means +360. Read locally it would be
// 0 and the turn would be 450.
TEST_F(NodeTweens, FullTurnWorldRotationUnderATurnedParent) {
  Node* parent = Node::create("Parent");
  parent->setLocalEulerAngles({0, 0, 90});
  node->setParent(parent, false);  // world z 90
  Tween::rotate(node, {0, 0, 450}, 1, RotateMode::FullTurn).setEase(Ease::Linear);
  frames(2);
  EXPECT_NEAR(node->eulerAngles().z, 270, 1e-3f);  // half of the 360 turn
  frames(2);
  EXPECT_NEAR(node->eulerAngles().z, 90, 1e-3f);
}

TEST_F(NodeTweens, ScaleUsesTheDefaultEaseWhenNoneIsSet) {
  node->setLocalScale({1, 1, 1});
  Tween::scaleLocal(node, {3, 5, 1}, 1);
  frames(2);
  // Computed from the default ease itself, so the test holds whichever ease that is. Each axis
  // covers its own distance by the same share: 2 * e for x and 4 * e for y.
  float e = easeProgress(kDefaultEase, 0.5f);
  EXPECT_FLOAT_EQ(node->localScale().x, 1 + 2 * e);
  EXPECT_FLOAT_EQ(node->localScale().y, 1 + 4 * e);
  frames(2);
  EXPECT_EQ(node->localScale(), Vec3(3, 5, 1));
}

TEST_F(NodeTweens, NumberTweensWriteThroughTheirSetters) {
  float fill = 1;
  Tween::to([&] { return fill; }, [&](float v) { fill = v; }, 0, 1).setEase(Ease::Linear);
  int coins = 100;
  Tween::toInt([&] { return coins; }, [&](int v) { coins = v; }, 103, 1).setEase(Ease::Linear);
  std::vector<float> counted;
  Tween::number(10, 20, 0.5f, [&](float v) { counted.push_back(v); }).setEase(Ease::Linear);
  frames(1);
  EXPECT_FLOAT_EQ(fill, 0.75f);
  EXPECT_EQ(coins, 101);  // 100.75 rounds up
  frames(3);
  EXPECT_EQ(fill, 0.0f);
  EXPECT_EQ(coins, 103);
  // The half-second tween calls its setter in the first two frames and not in the two after it
  // ended.
  EXPECT_EQ(counted, (std::vector<float>{15, 20}));
}

}  // namespace
}  // namespace fl::test
