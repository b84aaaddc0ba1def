/*
 * Drives a skeleton player in fixed time steps and checks the pose, the draw items and the
 * completion events that result. The path is the same throughout: setData supplies the skeleton,
 * setAnimation puts an animation on a numbered track, update advances the time, and pose() or
 * collectDrawItems reads the outcome. Skin changes and cleared tracks show up without a further
 * update. Each test gets its own player holding the figure skeleton, and tables of cases cover
 * completion frames, key interpolation and attachment swaps.
 */
#include "engine/anim/skeleton_player.h"

#include <gtest/gtest.h>

#include <cmath>

#include "anim_fixture.h"

namespace fl::test {
namespace {

class SkeletonPlayerTest : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so the tests can rely on a player
  // that has data and shows the setup pose.
  void SetUp() override {
    data = SkeletonData::parse(kFigure, "figure");
    ASSERT_TRUE(data);
    player.setData(data);
  }
  /// Frame numbers (1-based) at which completions ran during `frames` updates.
  std::vector<int> completionFrames(int frames) {
    std::vector<int> at;
    int frame = 0;
    int id = player.completion().add([&](const SkeletonCompletion&) { at.push_back(frame); });
    for (frame = 1; frame <= frames; ++frame) player.update(kFrame);
    // The handler refers to the local variables at and frame, so it must be gone before they are;
    // left in place, a later completion would write through dead references.
    player.completion().remove(id);
    return at;
  }
  Vec2 origin(const char* bone) const {
    const BonePose* b = player.pose().bone(bone);
    // A missing bone gives NaN, which fails every EXPECT_NEAR, so a wrong name shows up as a
    // failed check and not as a null dereference.
    return b ? b->world.apply({0, 0}) : Vec2{NAN, NAN};
  }
  std::shared_ptr<SkeletonData> data;
  SkeletonPlayer player;
};

struct CompletionCase {
  const char* animation;
  bool loop;
  int frames;
  std::vector<int> expected;
};

class SkeletonCompletionTiming : public SkeletonPlayerTest,
                                 public ::testing::WithParamInterface<CompletionCase> {};

TEST_P(SkeletonCompletionTiming, FiresAtTheEndOfEachPlay) {
  const CompletionCase& c = GetParam();
  ASSERT_TRUE(player.setAnimation(0, c.animation, c.loop));
  EXPECT_EQ(completionFrames(c.frames), c.expected);
}

// wave lasts 1 s, so 59 updates end just short of it and nothing fires. still has length 0: played
// once it completes on the first update, and looped it completes once per update instead of
// looping endlessly inside one.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkeletonCompletionTiming,
    ::testing::Values(
        // 0.5 s at 1/60 s a frame: the 30th update, once, however long it then holds.
        CompletionCase{"hop", false, 100, {30}}, CompletionCase{"spin", true, 95, {30, 60, 90}},
        CompletionCase{"wave", false, 59, {}}, CompletionCase{"still", false, 4, {1}},
        CompletionCase{"still", true, 3, {1, 2, 3}}));

TEST_F(SkeletonPlayerTest, CompletionReportsTrackNameAndCount) {
  ASSERT_TRUE(player.setAnimation(2, "spin", true));
  std::vector<SkeletonCompletion> seen;
  player.completion().add([&](const SkeletonCompletion& c) { seen.push_back(c); });
  // 60 updates make 1 s, which is two loops of the 0.5 s spin. The count therefore starts at 1 for
  // the first finished loop and goes up with each further one.
  for (int i = 0; i < 60; ++i) player.update(kFrame);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[1].track, 2);
  EXPECT_EQ(seen[1].animation, "spin");
  EXPECT_EQ(seen[0].count, 1);
  EXPECT_EQ(seen[1].count, 2);
}

TEST_F(SkeletonPlayerTest, ANewAnimationOnTheTrackStartsItsOwnCompletion) {
  ASSERT_TRUE(player.setAnimation(0, "hop", false));
  std::vector<int> at = completionFrames(40);
  ASSERT_EQ(at, (std::vector<int>{30}));
  // hop has finished and is holding its last frame. Setting the same name again resets its time
  // and lets it complete once more, so the 29 updates below stay silent and the 30th fires.
  ASSERT_TRUE(player.setAnimation(0, "hop", false));
  int fired = 0;
  player.completion().add([&](const SkeletonCompletion&) { ++fired; });
  for (int i = 0; i < 29; ++i) player.update(kFrame);
  EXPECT_EQ(fired, 0);
  player.update(kFrame);
  EXPECT_EQ(fired, 1) << "setting the animation again plays it again to its end";
}

TEST_F(SkeletonPlayerTest, HandlersMayChangeTheStateTheyReportOn) {
  ASSERT_TRUE(player.setAnimation(0, "hop", false));
  int first = 0, second = 0;
  // Declared ahead of the handler because the handler captures it by reference; add fills it in
  // before the first update can run the handler.
  int id = 0;
  id = player.completion().add([&](const SkeletonCompletion&) {
    ++first;
    player.completion().remove(id);
    player.setAnimation(0, "spin", true);
  });
  player.completion().add([&](const SkeletonCompletion&) { ++second; });
  for (int i = 0; i < 60; ++i) player.update(kFrame);
  EXPECT_EQ(first, 1);
  // hop ends on update 30, where the first handler removes itself and starts spin. The other
  // handler must still hear of that end, and spin, counted from there, finishes its first loop on
  // update 60, the last of the run.
  EXPECT_EQ(second, 2) << "hop's end, then spin's first loop";
  EXPECT_EQ(player.animationName(), "spin");
}

TEST_F(SkeletonPlayerTest, UnknownAnimationOrTrackChangesNothing) {
  ASSERT_TRUE(player.setAnimation(0, "wave", true));
  player.update(0.25f);
  ErrorLog errors;
  EXPECT_FALSE(player.setAnimation(0, "wav", false));
  EXPECT_FALSE(player.setAnimation(-1, "hop", false));
  // Valid tracks run from 0 to kMaxTracks - 1, so this is the first one past the end. Each of the
  // three refusals returns false and logs one line.
  EXPECT_FALSE(player.setAnimation(SkeletonPlayer::kMaxTracks, "hop", false));
  ASSERT_EQ(errors.lines.size(), 3u);
  EXPECT_NE(errors.lines[0].find("'wav'"), std::string::npos) << errors.lines[0];
  EXPECT_NE(errors.lines[1].find("track -1"), std::string::npos) << errors.lines[1];
  EXPECT_EQ(player.animationName(), "wave");
  EXPECT_TRUE(player.looping());
  EXPECT_NEAR(player.trackTime(), 0.25, 1e-6) << "the playing animation was not restarted";
  EXPECT_EQ(player.animationName(1), "");
}

TEST_F(SkeletonPlayerTest, NoDataPlaysNothing) {
  SkeletonPlayer empty;
  ErrorLog errors;
  EXPECT_FALSE(empty.setAnimation(0, "hop", false));
  EXPECT_FALSE(empty.setSkin("red"));
  empty.update(1);
  std::vector<SkeletonDrawItem> items;
  empty.collectDrawItems({}, {}, items);
  EXPECT_TRUE(items.empty());
  // One line each from setAnimation and setSkin; update and collectDrawItems stay quiet without
  // data.
  EXPECT_EQ(errors.lines.size(), 2u);
}

struct KeyCase {
  const char* animation;
  float time;
  float rootY;
};

class SkeletonKeyInterpolation : public SkeletonPlayerTest,
                                 public ::testing::WithParamInterface<KeyCase> {};

TEST_P(SkeletonKeyInterpolation, SteppedHoldsAndLinearBlends) {
  const KeyCase& c = GetParam();
  ASSERT_TRUE(player.setAnimation(0, c.animation, false));
  // One update covers the whole time, so the pose must depend on the time reached and not on the
  // number of steps. An update of 0 is valid and shows the first key.
  player.update(c.time);
  EXPECT_NEAR(origin("root").y, c.rootY, 1e-5);
}

// hop is stepped: the root stays at 0 up to 0.49 s and jumps to 1 at 0.5 s. slide is linear over
// 0.5 s, so 0.4 s gives 0.4 / 0.5 = 0.8. A time past the end, such as 3 s, holds the last key.
INSTANTIATE_TEST_SUITE_P(Cases, SkeletonKeyInterpolation,
                         ::testing::Values(KeyCase{"hop", 0.0f, 0}, KeyCase{"hop", 0.25f, 0},
                                           KeyCase{"hop", 0.49f, 0}, KeyCase{"hop", 0.5f, 1},
                                           KeyCase{"hop", 3.0f, 1}, KeyCase{"slide", 0.25f, 0.5f},
                                           KeyCase{"slide", 0.4f, 0.8f},
                                           KeyCase{"slide", 0.5f, 1}));

TEST_F(SkeletonPlayerTest, BoneWorldTransformsComposeThroughParents) {
  // Setup: arm at (2, 0) turned 90 degrees; hand 1 along the arm, stretched 2 along its x.
  EXPECT_NEAR(origin("hand").x, 2, 1e-5);
  EXPECT_NEAR(origin("hand").y, 1, 1e-5);
  // applyVector leaves out the translation, so this shows direction and length alone: (1, 0)
  // stretched by 2 is (2, 0), and turned by 90 degrees it is (0, 2).
  Vec2 handX = player.pose().bone("hand")->world.applyVector({1, 0});
  EXPECT_NEAR(handX.x, 0, 1e-5);
  EXPECT_NEAR(handX.y, 2, 1e-5) << "the hand's x axis is the arm's turned axis, stretched";

  // Half way through "wave" the arm is at 90 + 45 degrees; the hand follows.
  ASSERT_TRUE(player.setAnimation(0, "wave", false));
  player.update(0.5f);
  // Rotation keys add to the setup rotation instead of replacing it. At 135 degrees the hand lies
  // at (2 + cos 135, sin 135), about (1.293, 0.707).
  EXPECT_NEAR(player.pose().bone("arm")->rotation, 135, 1e-4);
  EXPECT_NEAR(origin("hand").x, 2 - std::sqrt(0.5f), 1e-5);
  EXPECT_NEAR(origin("hand").y, std::sqrt(0.5f), 1e-5);

  // A moved root carries both descendants.
  ASSERT_TRUE(player.setAnimation(1, "hop", false));
  // This step moves both tracks: wave goes from 0.5 to 1 s and hop from 0 to 0.5 s, where the root
  // jumps to y = 1. The hand ends at (2, 1) + (-1, 0) = (1, 1).
  player.update(0.5f);
  EXPECT_NEAR(origin("arm").y, 1, 1e-5);
  EXPECT_NEAR(origin("hand").x, 2 - 1, 1e-5) << "arm at 180 degrees at the end of wave";
  EXPECT_NEAR(origin("hand").y, 1, 1e-5);
}

TEST_F(SkeletonPlayerTest, LaterTracksOverrideAndClearingReturnsToSetup) {
  ASSERT_TRUE(player.setAnimation(0, "slide", false));
  ASSERT_TRUE(player.setAnimation(1, "hop", false));
  player.update(0.25f);
  EXPECT_NEAR(origin("root").y, 0, 1e-6) << "track 1 (held at 0) wins over track 0 (0.5)";
  // No update follows, so clearing a track must recompute the pose at once. The root falls back to
  // what track 0 gives at 0.25 s.
  player.clearTrack(1);
  EXPECT_NEAR(origin("root").y, 0.5f, 1e-6);
  player.clearTracks();
  EXPECT_EQ(player.animationName(), "");
  EXPECT_NEAR(origin("root").y, 0, 1e-6);
}

std::vector<std::string> sprites(const SkeletonPlayer& p) {
  std::vector<SkeletonDrawItem> items;
  p.collectDrawItems({}, {}, items);
  std::vector<std::string> out;
  for (const auto& i : items) out.push_back(i.sprite);
  return out;
}

struct AttachmentCase {
  float time;
  std::vector<std::string> sprites;
};

class SkeletonAttachmentKeys : public SkeletonPlayerTest,
                               public ::testing::WithParamInterface<AttachmentCase> {};

TEST_P(SkeletonAttachmentKeys, SwapAndHideAtTheirTimes) {
  ASSERT_TRUE(player.setAnimation(0, "blink", false));
  player.update(GetParam().time);
  EXPECT_EQ(sprites(player), GetParam().sprites);
}

// A key takes effect exactly at its time: 0.24 s still shows open, 0.25 s does not. While the
// hand's attachment is hidden its slot gives no draw item at all, so the list shrinks instead of
// holding an empty name.
INSTANTIATE_TEST_SUITE_P(Cases, SkeletonAttachmentKeys,
                         ::testing::Values(AttachmentCase{0.0f, {"body_plain", "open"}},
                                           AttachmentCase{0.24f, {"body_plain", "open"}},
                                           AttachmentCase{0.25f, {"body_plain"}},
                                           AttachmentCase{0.3f, {"body_plain"}},
                                           AttachmentCase{0.5f, {"body_plain", "fist"}}));

TEST_F(SkeletonPlayerTest, SkinsChooseSpritesAndFallBackToDefault) {
  EXPECT_EQ(sprites(player), (std::vector<std::string>{"body_plain", "fist"}))
      << "setup attachments; fist has no skin entry and is its own sprite";
  ASSERT_TRUE(player.setSkin("red"));
  EXPECT_EQ(player.skinName(), "red");
  std::vector<SkeletonDrawItem> items;
  player.collectDrawItems({}, {}, items);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].sprite, "body_red");
  EXPECT_NEAR(items[0].transform.ty, 0.5f, 1e-6) << "the skin entry's offset from its bone";
  EXPECT_NEAR(items[1].transform.tx, 2, 1e-5) << "the hand sprite sits on the hand bone";
  EXPECT_NEAR(items[1].transform.ty, 1, 1e-5);

  ErrorLog errors;
  // A refused skin leaves the current one in place and logs one line.
  EXPECT_FALSE(player.setSkin("blue"));
  EXPECT_EQ(player.skinName(), "red");
  EXPECT_EQ(errors.lines.size(), 1u);
  ASSERT_TRUE(player.setSkin("default"));
  EXPECT_EQ(sprites(player)[0], "body_plain");
}

TEST_F(SkeletonPlayerTest, ColourKeysBlendAndTintMultiplies) {
  std::vector<SkeletonDrawItem> items;
  player.collectDrawItems({}, {1, 1, 1, 0.5f}, items);
  ASSERT_FALSE(items.empty());
  EXPECT_NEAR(items[0].color.a, 0.5f * 128 / 255.0f, 1e-6) << "setup colour times tint";

  ASSERT_TRUE(player.setAnimation(0, "blink", false));
  player.update(0.5f);
  const SlotPose* body = player.pose().slot("body");
  ASSERT_TRUE(body);
  EXPECT_NEAR(body->color.r, 0.5f, 1e-6);
  EXPECT_NEAR(body->color.g, 0, 1e-6);
  EXPECT_NEAR(body->color.b, 0.5f, 1e-6);
  EXPECT_NEAR(body->color.a, 1, 1e-6) << "colour keys replace the setup colour";
  player.update(2);
  EXPECT_EQ(player.pose().slot("body")->color, (Color{0, 0, 1, 1})) << "holds the last key";

  // The vector still holds the first collection, so it is emptied to make items 0 and 1 refer to
  // the new one. The hand bone at x = 2 under a root scale of 3 then lands at 6.
  items.clear();
  player.collectDrawItems(Affine2::trs({0, 0}, 0, {3, 3}), {1, 1, 0.5f, 1}, items);
  EXPECT_NEAR(items[0].color.b, 0.5f, 1e-6);
  EXPECT_NEAR(items[1].transform.tx, 6, 1e-5) << "the root transform scales positions";
}

TEST_F(SkeletonPlayerTest, LoopingPoseWrapsAndNonLoopingHoldsItsLastFrame) {
  ASSERT_TRUE(player.setAnimation(0, "slide", true));
  player.update(0.6f);
  // 0.6 s into a 0.5 s loop is 0.1 s into the second round, and 0.1 / 0.5 = 0.2.
  EXPECT_NEAR(origin("root").y, 0.2f, 1e-5);
  ASSERT_TRUE(player.setAnimation(0, "slide", false));
  player.update(0.6f);
  EXPECT_NEAR(origin("root").y, 1, 1e-6);
  // Track time keeps counting past the end of an animation that does not loop; just the pose is
  // held. Starting the animation again set it back to 0, otherwise it would read 1.2.
  EXPECT_NEAR(player.trackTime(), 0.6, 1e-6);
}

TEST_F(SkeletonPlayerTest, SettingDataDropsTracksButKeepsHandlers) {
  int fired = 0;
  player.completion().add([&](const SkeletonCompletion&) { ++fired; });
  ASSERT_TRUE(player.setAnimation(0, "hop", false));
  ASSERT_TRUE(player.setSkin("red"));
  // The new data has other bones and no red skin, so tracks, skin and pose start afresh. Its
  // animation has no keys and therefore length 0, which is why a single update below completes it
  // and reaches the handler added before the change.
  player.setData(
      SkeletonData::parse(R"({"bones": [{"name": "r"}], "animations": {"a": {}}})", "b"));
  EXPECT_EQ(player.animationName(), "");
  EXPECT_EQ(player.skinName(), "default");
  EXPECT_EQ(player.pose().bones().size(), 1u);
  ASSERT_TRUE(player.setAnimation(0, "a", false));
  player.update(kFrame);
  EXPECT_EQ(fired, 1);
}

}  // namespace
}  // namespace fl::test
