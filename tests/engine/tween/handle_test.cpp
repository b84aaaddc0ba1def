// Handles: each reaches its own tween while other tweens end and the store drops them, in its
// own world only, and through the sequence a tween was handed to.
#include <gtest/gtest.h>

#include <vector>

#include "engine/tween/sequence.h"
#include "tween_fixture.h"

namespace fl::test {
namespace {

using Handles = TweenTest;

TEST_F(Handles, EachReachesItsOwnTweenWhileEndedOnesAreDropped) {
  // Tween i lasts i quarter seconds, so each frame ends the shortest one still running and the
  // store drops it; every handle must still name its own tween by its duration and progress.
  constexpr int kCount = 40;
  std::vector<float> values(kCount, 0.0f);
  std::vector<Tween> handles;
  for (int i = 0; i < kCount; ++i) {
    float* v = &values[i];
    handles.push_back(Tween::number(0, 1, 0.25f * (i + 1), [v](float x) { *v = x; }));
  }
  handles[30].kill();  // a tween in the middle, killed through its handle only
  for (int frame = 1; frame <= 20; ++frame) {
    frames(1);
    for (int i = 0; i < kCount; ++i) {
      SCOPED_TRACE(testing::Message() << "frame " << frame << ", tween " << i);
      bool running = i + 1 > frame && i != 30;
      EXPECT_EQ(handles[i].isActive(), running);
      if (!running) continue;
      EXPECT_DOUBLE_EQ(handles[i].duration(), 0.25 * (i + 1));
      EXPECT_DOUBLE_EQ(handles[i].elapsed(), 0.25 * frame);
    }
  }
  EXPECT_FLOAT_EQ(values[30], 0);  // killed before its first update
  EXPECT_FLOAT_EQ(values[10], 1);
  EXPECT_LT(values[35], 1);
  // A handle kept from the start still reaches its tween after twenty sweeps.
  handles[35].kill(true);
  EXPECT_FLOAT_EQ(values[35], 1);
  EXPECT_FALSE(handles[35].isActive());
}

TEST_F(Handles, ReachOnlyTheTweensOfTheirOwnWorld) {
  float first = 0, second = 0;
  Tween inFirst = Tween::number(0, 1, 1, [&](float x) { first = x; });
  Tween inSecond;
  {
    World other;  // the current world while it lives
    inSecond = Tween::number(0, 1, 2, [&](float x) { second = x; });
    EXPECT_DOUBLE_EQ(inFirst.duration(), 1);
    EXPECT_DOUBLE_EQ(inSecond.duration(), 2);
    inSecond.kill(true);
    EXPECT_FLOAT_EQ(second, 1);
    EXPECT_TRUE(inFirst.isActive());
    EXPECT_FLOAT_EQ(first, 0);
    Tween::number(0, 1, 3, [&](float x) { second = x; });
    other.step(0.5f);
  }
  EXPECT_FLOAT_EQ(first, 0);  // only the other world stepped
  EXPECT_FALSE(inSecond.isActive());
  frames(2);
  EXPECT_FLOAT_EQ(first, 0.75f);
  EXPECT_TRUE(inFirst.isActive());
  inFirst.kill(true);
  EXPECT_FLOAT_EQ(first, 1);
}

TEST_F(Handles, AHandedOverTweenFollowsItsSequenceAndReadsGoneAfterIt) {
  // Many tweens handed to sequences one after another: the handle of each reaches its
  // sequence while it plays and none once it ended, also after many others came and went.
  std::vector<Tween> steps;
  std::vector<Sequence> sequences;
  for (int i = 0; i < 40; ++i) {
    SCOPED_TRACE(i);
    Tween step = Tween::moveLocalX(node, static_cast<float>(i), 0.5f);
    Sequence s = Sequence::create().append(step);
    frames(1);  // the sequence plays its first quarter; the store drops the handed-over record
    EXPECT_DOUBLE_EQ(step.elapsed(), 0.25);
    step.pause();
    EXPECT_FALSE(s.isPlaying());
    if (i % 2 == 0) {
      step.play();  // plays on and ends in the next frame; the odd ones stay paused
      EXPECT_TRUE(s.isPlaying());
    }
    steps.push_back(step);
    sequences.push_back(s);
  }
  frames(1);
  for (int i = 0; i < 40; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(steps[i].isActive(), i % 2 == 1);
    EXPECT_EQ(sequences[i].isActive(), i % 2 == 1);
  }
  steps[39].kill();
  EXPECT_FALSE(sequences[39].isActive());
  EXPECT_TRUE(sequences[37].isActive());
}

}  // namespace
}  // namespace fl::test
