// The shipped animations in play: loops complete every cycle and join up, effects complete once
// and leave nothing behind, characters keep their feet on the ground.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/skeleton_player.h"
#include "shipped_skeletons.h"

namespace fl::test {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Splits the table by its loop flag, so each row runs in either the looping or the one-shot suite
// and not in both.
std::vector<WantedAnimation> rows(bool loop) {
  std::vector<WantedAnimation> out;
  for (const auto& w : wantedAnimations()) {
    if (w.loop == loop) out.push_back(w);
  }
  return out;
}

std::string rowName(const ::testing::TestParamInfo<WantedAnimation>& info) {
  return info.param.file + "_" + info.param.animation;
}

class PlayedAnimation : public ::testing::TestWithParam<WantedAnimation> {
 protected:
  void SetUp() override {
    data = loadShipped(GetParam().file);
    ASSERT_TRUE(data);
    animation = data->findAnimation(GetParam().animation);
    ASSERT_TRUE(animation);
    player.setData(data);
    ASSERT_TRUE(player.setAnimation(0, GetParam().animation, GetParam().loop));
    // The handler notes the track time as it stands when the completion is reported, which lets
    // the tests check when it came as well as how often.
    player.completion().add([this](const SkeletonCompletion& c) {
      completionTimes.push_back(player.trackTime());
      lastCount = c.count;
    });
  }
  void play(float seconds) {
    // Rounds up to whole frames so that at least the requested time is played: 0.51 s is 30.6
    // frames and runs 31 updates.
    for (int i = 0, n = static_cast<int>(std::ceil(seconds / kFrame)); i < n; ++i) {
      player.update(kFrame);
    }
  }
  std::vector<SkeletonDrawItem> drawn() const {
    std::vector<SkeletonDrawItem> items;
    player.collectDrawItems({}, {}, items);
    return items;
  }
  std::shared_ptr<const SkeletonData> data;
  // Points into data, so it is valid only while data holds the same skeleton.
  const SkeletonAnimationData* animation = nullptr;
  SkeletonPlayer player;
  std::vector<double> completionTimes;
  int lastCount = 0;
};

class LoopingAnimation : public PlayedAnimation {};

TEST_P(LoopingAnimation, CompletesOnceInEachCycle) {
  const float d = animation->duration;
  // The extra half frame makes sure the third end is passed despite rounding in the summed steps.
  // With a 1 s loop this is 180.5 frames, so 181 updates are run.
  play(3 * d + 0.5f * kFrame);
  ASSERT_EQ(completionTimes.size(), 3u);
  EXPECT_EQ(lastCount, 3);
  for (size_t k = 0; k < completionTimes.size(); ++k) {
    // Track time keeps growing over the loops instead of wrapping. Each completion must come in
    // the update that crosses the cycle's end: for a 1 s loop the second one lies between 2 s and
    // one frame later, with a little slack below for rounding.
    EXPECT_GE(completionTimes[k], (k + 1) * d - 1e-5) << "cycle " << k;
    EXPECT_LT(completionTimes[k], (k + 1) * d + kFrame) << "cycle " << k;
  }
}

TEST_P(LoopingAnimation, EndPoseMatchesStartPose) {
  // The two poses are sampled directly instead of through the player, so the end is read at
  // exactly the duration. updateWorld() must follow apply(), as the world transforms are what is
  // compared.
  SkeletonPose start(data), end(data);
  start.apply(*animation, 0);
  start.updateWorld();
  end.apply(*animation, animation->duration);
  end.updateWorld();
  for (size_t i = 0; i < start.bones().size(); ++i) {
    const Affine2& a = start.bones()[i].world;
    const Affine2& b = end.bones()[i].world;
    const std::string& bone = data->bones()[i].name;
    // Comparing matrix entries rather than angles lets a bone that makes a full turn pass, since 0
    // and 360 degrees give the same matrix.
    for (auto [x, y] :
         {std::pair{a.a, b.a}, {a.b, b.b}, {a.c, b.c}, {a.d, b.d}, {a.tx, b.tx}, {a.ty, b.ty}}) {
      EXPECT_NEAR(x, y, 2e-3) << "bone " << bone << " jumps at the loop";
    }
  }
  for (size_t i = 0; i < start.slots().size(); ++i) {
    EXPECT_EQ(start.slots()[i].attachment, end.slots()[i].attachment) << data->slots()[i].name;
    EXPECT_NEAR(start.slots()[i].color.a, end.slots()[i].color.a, 0.02) << data->slots()[i].name;
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, LoopingAnimation, ::testing::ValuesIn(rows(true)), rowName);

class OneShotAnimation : public PlayedAnimation {};

TEST_P(OneShotAnimation, CompletesOnceInTheUpdateThatReachesItsEnd) {
  const float d = animation->duration;
  // The small subtraction keeps a quotient just above a whole number from adding a frame. A 0.5 s
  // effect gives 30, so 29 updates must stay silent and the 30th must complete; 0.51 s gives 31.
  int frames = static_cast<int>(std::ceil(d / kFrame - 1e-3));
  for (int i = 1; i < frames; ++i) player.update(kFrame);
  EXPECT_TRUE(completionTimes.empty()) << "completed before its end";
  player.update(kFrame);
  ASSERT_EQ(completionTimes.size(), 1u);
  // Two more seconds show that a finished effect does not complete again.
  play(2.0f);
  EXPECT_EQ(completionTimes.size(), 1u);
}

TEST_P(OneShotAnimation, LeavesNothingVisibleAtItsEnd) {
  play(animation->duration + kFrame);
  for (const SkeletonDrawItem& item : drawn()) {
    const Affine2& m = item.transform;
    // The determinant is the factor by which the transform scales area, so art shrunk to almost
    // nothing counts as gone even at full alpha. A uniform scale of 0.009 gives 0.000081, which is
    // under the limit.
    float area = std::fabs(m.a * m.d - m.b * m.c);
    EXPECT_TRUE(item.color.a < 0.02f || area < 1e-4f)
        << item.sprite << " still shows with alpha " << item.color.a;
  }
}

TEST_P(OneShotAnimation, ShowsSomethingWhilePlaying) {
  play(animation->duration / 2);
  bool visible = false;
  for (const SkeletonDrawItem& item : drawn()) visible = visible || item.color.a > 0.5f;
  EXPECT_TRUE(visible);
}

INSTANTIATE_TEST_SUITE_P(Shipped, OneShotAnimation, ::testing::ValuesIn(rows(false)), rowName);

// The standing flag is independent of the loop flag, so these rows run here in addition to their
// looping or one-shot suite.
std::vector<WantedAnimation> standing() {
  std::vector<WantedAnimation> out;
  for (const auto& w : wantedAnimations()) {
    if (w.standing) out.push_back(w);
  }
  return out;
}

class StandingCharacter : public PlayedAnimation {};

TEST_P(StandingCharacter, StartsWithFeetOnTheOrigin) {
  // Nothing has been updated yet, so this is the animation's pose at time 0.
  EXPECT_NEAR(lowestPoint(drawn()), 0.0f, 0.02f);
}

TEST_P(StandingCharacter, FeetNeverSinkIntoTheGround) {
  // Walking rides on the lowest heel or toe; the cheer only hops upwards.
  const float d = animation->duration;
  // The pose is checked before each update, so the first frame is included. The limit is
  // one-sided: rising above the ground is allowed here, and the walk's upper limit is tested
  // below.
  for (float t = 0; t < d; t += kFrame) {
    EXPECT_GT(lowestPoint(drawn()), -0.03f) << "at " << player.trackTime() << " s";
    player.update(kFrame);
  }
}

INSTANTIATE_TEST_SUITE_P(Shipped, StandingCharacter, ::testing::ValuesIn(standing()), rowName);

TEST(CharacterSkeletons, SetupPoseStandsOnTheOriginAndWalkingStaysOnTheGround) {
  // The walk must not float: at every moment some part of the art touches the ground.
  for (int id = 1; id <= 7; ++id) {
    auto data = loadShipped("skin" + std::to_string(id));
    ASSERT_TRUE(data);
    SkeletonPlayer player;
    player.setData(data);
    std::vector<SkeletonDrawItem> items;
    // No animation has been set yet, so these items show the setup pose.
    player.collectDrawItems({}, {}, items);
    EXPECT_NEAR(lowestPoint(items), 0.0f, 0.02f) << "skin" << id;
    ASSERT_TRUE(player.setAnimation(0, "yidong", true));
    for (int frame = 0; frame < 60; ++frame) {
      // The vector is reused, so it is emptied first to let lowestPoint() see this frame's items
      // only.
      items.clear();
      player.collectDrawItems({}, {}, items);
      EXPECT_LT(lowestPoint(items), 0.03f) << "skin" << id << " floats at frame " << frame;
      player.update(kFrame);
    }
  }
}

}  // namespace
}  // namespace fl::test
