// Time: delays, the world's time scale, the package time scale and pause, paused tweens, and
// the 60 frames a second of a headless run.
#include "engine/tween/tween.h"
#include "tween_fixture.h"

namespace fl::test {
namespace {

using Clock = TweenTest;

TEST_F(Clock, ADelayWaitsAndTheStartIsReadAfterIt) {
  bool completed = false;
  Tween t = Tween::moveLocalX(node, 4, 1).setEase(Ease::Linear).setDelay(0.5f).onComplete([&] {
    completed = true;
  });
  frames(1);
  node->setLocalPosition({2, 0, 0});  // still waiting: the tween will start from here
  EXPECT_TRUE(t.isPlaying());
  frames(2);
  EXPECT_FLOAT_EQ(node->localPosition().x, 2.5f);
  EXPECT_DOUBLE_EQ(t.elapsed(), 0.25);
  frames(3);
  EXPECT_TRUE(completed);
}

TEST_F(Clock, TimeScalesMultiply) {
  struct Case {
    const char* name;
    float world, package;
    float x;  ///< after four quarter-second frames of a 2 s linear move to 8
  } cases[] = {
      {"normal", 1, 1, 4},
      {"world at half speed", 0.5f, 1, 2},
      {"package at double speed", 1, 2, 8},
      {"both", 0.5f, 0.5f, 1},
      {"world stopped", 0, 1, 0},
      {"negative package scale counts as 0", 1, -3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    node->setLocalPosition({0, 0, 0});
    world.setTimeScale(c.world);
    tweens().setTimeScale(c.package);
    Tween t = Tween::moveLocalX(node, 8, 2).setEase(Ease::Linear);
    frames(4);
    EXPECT_FLOAT_EQ(node->localPosition().x, c.x);
    t.kill();
  }
}

TEST_F(Clock, APackagePauseHoldsEveryTweenAndZeroSecondDelays) {
  bool fired = false;
  Tween move = Tween::moveLocalX(node, 4, 1).setEase(Ease::Linear);
  frames(1);
  tweens().setPaused(true);
  Tween::toInt([] { return 0; }, [](int) {}, 0, 0).onComplete([&] { fired = true; });
  frames(10);
  EXPECT_FLOAT_EQ(node->localPosition().x, 1);
  EXPECT_FALSE(fired);
  EXPECT_TRUE(move.isActive());
  tweens().setPaused(false);
  frames(1);
  EXPECT_TRUE(fired);
  EXPECT_FLOAT_EQ(node->localPosition().x, 2);
}

TEST_F(Clock, APausedTweenHoldsUntilPlayedAgain) {
  Tween t = Tween::moveLocalX(node, 4, 1).setEase(Ease::Linear);
  Node* other = Node::create("Other");
  Tween::moveLocalX(other, 4, 1).setEase(Ease::Linear);
  frames(1);
  t.pause();
  EXPECT_TRUE(t.isActive());
  EXPECT_FALSE(t.isPlaying());
  frames(2);
  EXPECT_FLOAT_EQ(node->localPosition().x, 1);
  EXPECT_FLOAT_EQ(other->localPosition().x, 3);
  t.play();
  frames(1);
  EXPECT_FLOAT_EQ(node->localPosition().x, 2);
}

TEST_F(Clock, ADelayCompletesOnTheFrameItsTimeIsReachedAtSixtyFramesASecond) {
  // A delayed call of 0.7 s made of a whole-number tween from 0 to 0.
  int counter = 0;
  uint64_t firedAt = 0;
  Tween::toInt([&] { return counter; }, [&](int v) { counter = v; }, 0, 0.7f).onComplete([&] {
    firedAt = world.clock().frameCount;
  });
  frames(60, FrameClock::kFixedStep);
  EXPECT_EQ(firedAt, 42u);
}

TEST_F(Clock, ASetDelayAfterTheStartIsIgnored) {
  Tween t = Tween::moveLocalX(node, 4, 1).setEase(Ease::Linear);
  frames(1);
  t.setDelay(5);
  EXPECT_EQ(logged.size(), 1u);
  frames(1);
  EXPECT_FLOAT_EQ(node->localPosition().x, 2);
}

}  // namespace
}  // namespace fl::test
