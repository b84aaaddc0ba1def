// Loops: where restart, yoyo and incremental loops are over time and where they end, and how
// often the loop and completion callbacks run.
#include "engine/tween/tween.h"
#include "tween_fixture.h"

namespace fl::test {
namespace {

using Loops = TweenTest;

struct LoopCase {
  const char* name;
  LoopType type;
  int loops;
  int quarters;  ///< quarter seconds stepped
  float x;       ///< local x then
  bool active;
};

// One loop: local x 0 -> 2 in 1 s, linear.
TEST_F(Loops, PositionsAndEndsByLoopType) {
  const LoopCase cases[] = {
      {"restart mid second loop", LoopType::Restart, 3, 5, 0.5f, true},
      {"restart ends at the end", LoopType::Restart, 3, 12, 2, false},
      {"yoyo goes back in the second loop", LoopType::Yoyo, 2, 5, 1.5f, true},
      {"yoyo with 2 loops ends where it started", LoopType::Yoyo, 2, 8, 0, false},
      {"yoyo with 3 loops ends at the end", LoopType::Yoyo, 3, 12, 2, false},
      {"incremental carries on", LoopType::Incremental, 3, 6, 3, true},
      {"incremental adds per loop", LoopType::Incremental, 3, 12, 6, false},
      {"endless yoyo keeps going", LoopType::Yoyo, -1, 42, 1, true},
      {"endless incremental keeps adding", LoopType::Incremental, -1, 42, 21, true},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(c.name);
    node->setLocalPosition({0, 0, 0});
    Tween t = Tween::moveLocal(node, {2, 0, 0}, 1).setEase(Ease::Linear).setLoops(c.loops, c.type);
    frames(c.quarters);
    EXPECT_FLOAT_EQ(node->localPosition().x, c.x);
    EXPECT_EQ(t.isActive(), c.active);
    t.kill();
  }
}

TEST_F(Loops, CompletionRunsOnceAfterAllLoopsAndEachLoopReportsItsEnd) {
  int steps = 0, completions = 0, stepsAtCompletion = -1;
  Tween::moveLocal(node, {1, 0, 0}, 0.5f)
      .setLoops(3, LoopType::Yoyo)
      .onStepComplete([&] { ++steps; })
      .onComplete([&] {
        ++completions;
        stepsAtCompletion = steps;
      });
  frames(2);
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(completions, 0);
  frames(10);
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(stepsAtCompletion, 3);
}

TEST_F(Loops, OneLongFrameCrossesSeveralLoopsAtOnce) {
  int updates = 0, steps = 0;
  Tween t = Tween::moveLocal(node, {2, 0, 0}, 1)
                .setEase(Ease::Linear)
                .setLoops(5)
                .onUpdate([&] { ++updates; })
                .onStepComplete([&] { ++steps; });
  world.step(2.25f);
  EXPECT_FLOAT_EQ(node->localPosition().x, 0.5f);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(t.completedLoops(), 2);
  world.step(100);  // more than is left: stops at the end of the last loop
  EXPECT_FLOAT_EQ(node->localPosition().x, 2);
  EXPECT_EQ(steps, 5);
  EXPECT_FALSE(t.isActive());
}

TEST_F(Loops, EndlessLoopsNeverComplete) {
  bool completed = false;
  Tween t = Tween::rotateLocal(node, {0, 0, 360}, 0.5f, RotateMode::FullTurn)
                .setLoops(-1)
                .onComplete([&] { completed = true; });
  frames(400);
  EXPECT_TRUE(t.isActive());
  EXPECT_FALSE(completed);
  EXPECT_EQ(t.completedLoops(), 200);
}

TEST_F(Loops, EaseRunsBackwardsOnTheWayBackOfAYoyo) {
  // In-quad out: at a quarter of the first loop x = 2 * 1/16; a quarter into the way back the
  // tween is where it was three quarters into the way out.
  Tween::moveLocal(node, {2, 0, 0}, 1).setEase(Ease::InQuad).setLoops(2, LoopType::Yoyo);
  frames(1);
  EXPECT_FLOAT_EQ(node->localPosition().x, 2 * 0.0625f);
  frames(4);
  EXPECT_FLOAT_EQ(node->localPosition().x, 2 * 0.5625f);
}

TEST_F(Loops, ZeroOrNegativeCountsReadAsOneLoopAndEndless) {
  Tween once = Tween::moveLocalX(node, 1, 0.5f).setLoops(0);
  Node* other = Node::create("Other");
  Tween endless = Tween::moveLocalX(other, 1, 0.5f).setLoops(-7);
  frames(2);
  EXPECT_FALSE(once.isActive());
  EXPECT_FLOAT_EQ(node->localPosition().x, 1);
  frames(2);
  EXPECT_TRUE(endless.isActive());
  EXPECT_EQ(endless.completedLoops(), 2);
}

}  // namespace
}  // namespace fl::test
