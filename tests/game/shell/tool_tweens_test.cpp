/*
 * Runs the tween helpers in a world stepped by 1/60 second, so frame counts stand for times and 60
 * frames are one second. The tests read the node or a flag between steps to check path, looping,
 * completion, killing and delay.
 */
#include "game/shell/tool_tweens.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace flushline {
namespace {

class ToolTweensTest : public ::testing::Test {
 protected:
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step(1 / 60.f);
  }
  fl::World world;
};

TEST_F(ToolTweensTest, MoveIsLinearAndLoopsYoyo) {
  fl::Node* n = fl::Node::create("N");
  bool done = false;
  // Two loops of one second each: 0 to 6 in the first 60 frames and back to 0 in the next 60.
  // Completion comes after both, not after the first.
  ToolTweens::TweenMove(n, {6, 0, 0}, 1.0f, 2, LoopType::Yoyo).onComplete([&] { done = true; });
  frames(30);
  EXPECT_NEAR(n->position().x, 3, 1e-3) << "linear: half way at half time";
  frames(30);
  EXPECT_NEAR(n->position().x, 6, 1e-3);
  frames(60);
  EXPECT_NEAR(n->position().x, 0, 1e-3) << "the second loop comes back";
  EXPECT_TRUE(done);
}

TEST_F(ToolTweensTest, MoveStopsInPlaceWhenItsParentGoesInactive) {
  fl::Node* parent = fl::Node::create("P");
  fl::Node* n = fl::Node::create("N", parent);
  bool done = false;
  auto tw = ToolTweens::TweenLocalMove(n, {10, 0, 0}, 1.0f, 1, LoopType::Restart).onComplete([&] {
    done = true;
  });
  frames(20);
  float x = n->localPosition().x;
  // Deactivating the parent ends the tween without its completion callback, and reactivating it
  // does not bring the tween back.
  parent->setActive(false);
  frames(60);
  EXPECT_FLOAT_EQ(n->localPosition().x, x) << "not one more step";
  EXPECT_FALSE(done);
  EXPECT_FALSE(tw.isActive());
  parent->setActive(true);
  frames(60);
  EXPECT_FLOAT_EQ(n->localPosition().x, x) << "killed, not paused";
}

TEST_F(ToolTweensTest, EndlessRotationTakesTheShortestWay) {
  fl::Node* n = fl::Node::create("N");
  n->setLocalEulerAngles({0, 0, 350});
  // A loop count of -1 repeats without end. The short way from 350 to 10 is 20 degrees, so half a
  // second covers 10 and lands on 360, that is 0.
  ToolTweens::TweenLocalRota(n, {0, 0, 10}, 1.0f, -1, LoopType::Yoyo);
  frames(30);
  EXPECT_NEAR(n->localEulerAngles().z, 0, 1e-2) << "350 to 10 passes through 0";
}

TEST_F(ToolTweensTest, DelayRunsOnALaterTweenUpdateEvenForZero) {
  int ran = 0;
  ToolTweens::DelayToDo([&] { ++ran; }, 0);
  EXPECT_EQ(ran, 0) << "not at once";
  frames(1);
  EXPECT_EQ(ran, 1);
  frames(5);
  EXPECT_EQ(ran, 1) << "once";
}

TEST_F(ToolTweensTest, DelayIsBoundToNoNodeAndFollowsThePackageClock) {
  fl::Node* asker = fl::Node::create("Asker");
  bool ran = false;
  ToolTweens::DelayToDo([&] { ran = true; }, 0.5f);
  fl::Node::destroy(asker);
  // Half a second is 30 frames: nothing after 29, the call on the next.
  frames(29);
  EXPECT_FALSE(ran);
  frames(1);
  EXPECT_TRUE(ran) << "fires after its time although the asker is gone";
}

}  // namespace
}  // namespace flushline
