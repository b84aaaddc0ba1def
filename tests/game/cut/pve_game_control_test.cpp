// The cut-mode controller in the real game root: cut counting by the level's tag, the press lock
// of the first 0.3 s and the first tick, the wheel drag, gravity once the cut objects are pieces,
// the walk delay, the 9-second walk timer, the end test and the pause while an interstitial
// widget is on the ad canvas.
#include "engine/physics/box_collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/slicer/slicer_controller.h"
#include "engine/ui/image.h"
#include "tests/game/cut/cut_fixture.h"

namespace flushline {
namespace {

using cuttest::CutGame;
using cuttest::fixture;

// Good for finding the uncut stone. Once it has been sliced, the tests go through the children of
// its parent instead.
constexpr const char* kStone = "GameObjects/stones/cutObjects/stone";

// The counters show a number as a sprite named after its digit, so the name can be compared with
// the number as text. A missing node or image gives an empty string, which fails the comparison
// instead of crashing.
std::string digit(const fl::Ref<fl::Node>& n) {
  auto* image = n ? n->getComponent<fl::Image>() : nullptr;
  return image ? image->spriteName() : "";
}

struct TagCase {
  const char* tag;
  // The number of cuts the level grants for the tag, before any swipe.
  int cuts;
};

class CutsByTag : public CutGame, public ::testing::WithParamInterface<TagCase> {};

TEST_P(CutsByTag, EveryReleaseIsACutAndTheLastOneEndsTheCutting) {
  const TagCase c = GetParam();
  play(fixture("hanging_stone"), c.tag);
  EXPECT_EQ(control->cutSumTime, c.cuts);
  EXPECT_EQ(control->remainCutTime, c.cuts);
  EXPECT_EQ(digit(gameUI()->cutGeObj), std::to_string(c.cuts)) << "the counter shows the cuts";
  pastPressLock();
  // Covers all the cuts but the last, so with a single cut the loop does not run and the swipe
  // after it is the one that ends the cutting.
  for (int i = 1; i < c.cuts; ++i) {
    swipeNothing();  // a swipe that cuts nothing still counts
    EXPECT_EQ(control->remainCutTime, c.cuts - i);
    EXPECT_EQ(digit(gameUI()->cutGeObj), std::to_string(c.cuts - i));
    EXPECT_FALSE(control->isCheckEndStage);
  }
  swipeNothing();
  EXPECT_EQ(control->remainCutTime, 0);
  EXPECT_TRUE(control->isCheckEndStage);
  EXPECT_FALSE(control->canStartCheck);
  EXPECT_FALSE(gameUI()->cutObj->activeSelf()) << "the counter goes";
  // The sound comes only with the end of the cutting, not with each cut: three cuts still give a
  // count of 1.
  EXPECT_EQ(count("pve_OnMouseUp_10"), 1);
  swipeNothing();
  EXPECT_EQ(control->remainCutTime, 0) << "no cut after the last one";
  EXPECT_TRUE(control->slicerController->enabled()) << "the slicer stays on for 0.7 s";
  // 45 frames are 0.75 s, so the 0.7 s have passed however long the extra swipe took.
  step(45);
  EXPECT_FALSE(control->slicerController->enabled());
}

// A tag that names no number of cuts, here Untagged, falls back to one cut.
INSTANTIATE_TEST_SUITE_P(Tags, CutsByTag,
                         ::testing::Values(TagCase{"oneCut", 1}, TagCase{"twoCuts", 2},
                                           TagCase{"thresCuts", 3}, TagCase{"Untagged", 1}));

TEST_F(CutGame, NoPressInTheFirstThirdOfASecondAndNoCutBeforeTheFirstTick) {
  // Started by hand because play() would already have run the first tick, and the state before it
  // is what the first checks need.
  install(1, fixture("hanging_stone"));
  fl::StoredSettings::current().setInt("curPvELev", 1);
  boot();
  ui->mainUI->btnStartGamePvE();  // set up, not yet ticked
  EXPECT_FALSE(control->canStartCheck);
  // Called directly, so it does not pass through the press lock; only canStartCheck, still false,
  // keeps this release from counting.
  control->PointerUp();  // as a MouseDownControl would forward it
  EXPECT_EQ(control->remainCutTime, 1);
  EXPECT_FALSE(control->isCheckEndStage);
  step();
  EXPECT_TRUE(control->canStartCheck) << "the first tick opens the cutting";
  ASSERT_TRUE(control->slicerController) << "and equips the level with the slicer";
  // The level is open and has its slicer, but the press comes within the first 0.3 s. The release
  // that belongs to it must not count as a cut either.
  swipeNothing();  // ends 0.15 s into the level
  EXPECT_EQ(control->remainCutTime, 1);
  EXPECT_TRUE(gameUI()->pveTeachHandAniObj->activeSelf()) << "the press never arrived";
  pastPressLock();
  swipeNothing();
  EXPECT_EQ(control->remainCutTime, 0);
  EXPECT_FALSE(gameUI()->pveTeachHandAniObj->activeSelf()) << "a press hides level 1's hand";
}

// The press decides what the whole gesture is. On the wheel it starts a drag and turns the slicer
// off; the release ends the drag, turns the slicer on again and skips the cut.
TEST_F(CutGame, ADragOfTheWheelIsNoCutButTurnsTheSlicerBackOn) {
  play(fixture("gadgets"), "oneCut", 16);
  pastPressLock();
  fl::Node* wheel = find("GameObjects/zhangAis/huaLun/lunZi");
  ASSERT_TRUE(wheel);
  EXPECT_EQ(control->dragObj.get(), wheel);
  EXPECT_TRUE(find("GameObjects/zhangAis/teachHuaLun")->activeSelf()) << "level 16's wheel hint";
  auto& p = world.pointer();
  finger.down({0, -2});
  EXPECT_TRUE(control->isDraging);
  EXPECT_FALSE(control->slicerController->enabled());
  EXPECT_FALSE(find("GameObjects/zhangAis/teachHuaLun")->activeSelf());
  // 90 pixels at 30 a unit move the wheel 3 units to the right. Its y stays at -2.
  p.moveTo(p.screenPosition + fl::Vec2{90, 0});  // 30 pixels a world unit
  step();
  EXPECT_NEAR(wheel->position().x, 3, 1e-3);
  EXPECT_NEAR(wheel->position().y, -2, 1e-4);
  finger.up();
  EXPECT_FALSE(control->isDraging);
  EXPECT_TRUE(control->slicerController->enabled());
  EXPECT_EQ(control->remainCutTime, 1) << "a drag is no cut";
  // The first real cut turns the objects Dynamic, so a body that is still Static shows that the
  // release did not go through the cut path.
  EXPECT_EQ(find(kStone)->getComponent<fl::Body2D>()->bodyType(), fl::BodyType::Static)
      << "and unlocks nothing";
  EXPECT_EQ(digit(gameUI()->cutGeObj), "1");
  // The drag leaves nothing behind that would block the next swipe: the one cut is still there to
  // be used.
  swipeNothing();
  EXPECT_EQ(control->remainCutTime, 0);
}

struct ClampCase {
  int designNumber;
  float right, left;  // world x after dragging far to the right and far to the left
};

class WheelLimits : public CutGame, public ::testing::WithParamInterface<ClampCase> {};

TEST_P(WheelLimits, HoldTheWheelInItsLevelsRange) {
  const ClampCase c = GetParam();
  play(fixture("gadgets"), "oneCut", c.designNumber);
  pastPressLock();
  fl::Node* wheel = find("GameObjects/zhangAis/huaLun/lunZi");
  control->dragObj = wheel;  // a level without a wheel of its own: drag it anyway
  auto& p = world.pointer();
  finger.down({0, -2});
  ASSERT_TRUE(control->isDraging);
  fl::Vec2 start = p.screenPosition;
  // 3000 pixels are 100 units, far past every limit. Level 16 stops the wheel at 14, while level
  // 7, which has no limits, lets it go the full 100.
  p.moveTo(start + fl::Vec2{3000, 0});
  step();
  EXPECT_NEAR(wheel->position().x, c.right, 1e-3);
  // Measured from where the press began, not from the right end. The wheel follows the finger's
  // distance from the press, so being held at a limit leaves no offset: without limits it lands on
  // -100 exactly.
  p.moveTo(start - fl::Vec2{3000, 0});
  step();
  EXPECT_NEAR(wheel->position().x, c.left, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Levels, WheelLimits,
                         ::testing::Values(ClampCase{16, 14, -11.52f}, ClampCase{25, 7.8f, -7.4f},
                                           ClampCase{30, 7.5f, -7}, ClampCase{7, 100, -100}));

TEST_F(CutGame, OneCutObjectStaysWeightlessUntilItIsInPieces) {
  // Two cuts are needed: the first, which hits nothing, unlocks the stone, and the second slices
  // it.
  play(fixture("hanging_stone"), "twoCuts");
  pastPressLock();
  fl::Body2D* stone = find(kStone)->getComponent<fl::Body2D>();
  swipeNothing();
  EXPECT_EQ(stone->bodyType(), fl::BodyType::Dynamic) << "the first cut unlocks the objects";
  // The object is Dynamic but has no weight yet. Gravity depends on the number of children under
  // the cut objects' parent, and one child means that nothing has been sliced.
  EXPECT_EQ(stone->gravityScale(), 0) << "one child: no gravity";
  step(30);
  EXPECT_NEAR(find(kStone)->position().y, 3, 1e-3) << "it hangs on";
  cutTheStone();
  // The pieces get their gravity in a tick of the control after the slice, so one frame has to
  // pass before the check.
  step();
  fl::Node* objects = find("GameObjects/stones/cutObjects");
  ASSERT_GE(objects->childCount(), 2u) << "the slicer put its pieces under the same parent";
  for (auto& piece : objects->children()) {
    auto* body = piece->getComponent<fl::Body2D>();
    ASSERT_TRUE(body);
    EXPECT_EQ(body->gravityScale(), 1);
  }
  step(30);
  for (auto& piece : objects->children()) EXPECT_LT(piece->position().y, 2.5f) << "they fall";
}

TEST_F(CutGame, OneSwipeCutsTheStoneAndTheWalkToTheToiletWins) {
  play(fixture("hanging_stone"));
  // Read before the win, because the reward is checked as a difference and not as a fixed total.
  int coins = gm->dataManager->OwnGoldCoins();
  pastPressLock();
  cutTheStone();
  EXPECT_TRUE(control->isCheckEndStage);
  // The walk waits 3 s in level 1, with the timer still full.
  int walkAfter = stepUntil([&] { return character()->canRun; }, 400);
  // stepUntil gives the number of frames it ran, so dividing by 60 gives seconds. A negative
  // result means the limit was reached first, which the ASSERT_GE checks rely on.
  EXPECT_NEAR(walkAfter / 60.0, 3, 0.05);
  EXPECT_EQ(control->remainTime, 9);
  EXPECT_TRUE(gameUI()->countDownObj->activeSelf());
  EXPECT_EQ(digit(gameUI()->countDownGeObj), "9");
  int reached = stepUntil([&] { return character()->isWin; }, 300);
  ASSERT_GE(reached, 0) << "the character reaches the toilet";
  // The character sets isWin itself; the control answers it in its own tick, so one more frame is
  // run before looking at the player, the toilet and the countdown.
  step();
  EXPECT_FALSE(control->player->activeSelf()) << "it has gone in";
  auto* toilet = control->toilet->getComponent<fl::SpriteRenderer>();
  EXPECT_EQ(toilet->spriteName(), "expression" + std::to_string(gm->dataManager->UseSkinMan()));
  EXPECT_FLOAT_EQ(control->toilet->localScale().x, 2.4f);
  EXPECT_FALSE(gameUI()->countDownObj->activeSelf());
  int shown = stepUntil([&] { return resultShown(); }, 120);
  EXPECT_NEAR(shown / 60.0, 1, 0.05) << "the result follows a second later";
  EXPECT_TRUE(overUI()->isWin);
  // The win moves the player on from level 1 to 2 and pays 100 coins.
  EXPECT_EQ(gm->dataManager->CurPvELev(), 2);
  EXPECT_EQ(gm->dataManager->OwnGoldCoins(), coins + 100);
  EXPECT_FALSE(gameUI()->levObj) << "the level object is gone";
}

TEST_F(CutGame, AWalkBlockedForNineSecondsLosesOnTime) {
  play(fixture("walled"), "oneCut", 35);
  pastPressLock();
  cutTheStone();
  // During the walk delay the timer is full: no time-out, whatever happens.
  step(170);
  EXPECT_FALSE(character()->canRun);
  EXPECT_EQ(control->remainTime, 9);
  EXPECT_FALSE(resultShown());
  int walk = stepUntil([&] { return character()->canRun; }, 60);
  ASSERT_GE(walk, 0);
  // One second and a spare frame, enough for the first count from 9 to 8.
  step(61);
  EXPECT_EQ(control->remainTime, 8);
  EXPECT_EQ(digit(gameUI()->countDownGeObj), "8");
  int over = stepUntil([&] { return resultShown(); }, 600);
  ASSERT_GE(over, 0);
  // The second search starts 61 frames into the walk, so those frames are added back to get the
  // whole time.
  EXPECT_NEAR((61 + over) / 60.0, 9, 0.1) << "nine seconds after the walk started";
  EXPECT_FALSE(overUI()->isWin);
  // A loss leaves the player on level 1. This is the level's place in the game, not its design
  // number 35.
  EXPECT_EQ(gm->dataManager->CurPvELev(), 1);
}

TEST_F(CutGame, AFallDuringTheWalkLosesAtOnce) {
  play(fixture("walled"), "oneCut", 35);
  pastPressLock();
  cutTheStone();
  ASSERT_GE(stepUntil([&] { return character()->canRun; }, 400), 0);
  // The flags are set by hand to stand for a fall, so the test does not depend on how the
  // character comes to fall.
  character()->isFail = true;
  character()->canRun = false;
  step();
  EXPECT_FALSE(control->isCheckEndStage);
  EXPECT_FALSE(gameUI()->countDownObj->activeSelf());
  int remain = control->remainTime;
  // Unlike a win, which waits a second, a fall shows its result within a few frames.
  step(2);
  EXPECT_TRUE(resultShown());
  EXPECT_FALSE(overUI()->isWin);
  EXPECT_EQ(control->remainTime, remain) << "the timer stopped";
}

TEST_F(CutGame, WonAndFallenAtOnceCountsAsWon) {
  play(fixture("walled"), "oneCut", 35);
  pastPressLock();
  cutTheStone();
  // Both flags are set before the same tick, so the outcome depends only on which one the control
  // puts first: the win.
  character()->isWin = character()->isFail = true;
  ASSERT_GE(stepUntil([&] { return resultShown(); }, 120), 0);
  EXPECT_TRUE(overUI()->isWin);
}

TEST_F(CutGame, AWinDuringTheWalkDelayEndsTheLevelBeforeAnyWalk) {
  play(fixture("hanging_stone"));
  pastPressLock();
  cutTheStone();
  step(150);  // 2.5 s of the 3 s delay
  character()->isWin = true;
  // This makes 190 frames since the cut. The walk would have started at 180 and the win's result
  // is due at 150 + 60 = 210, so the checks fall between the two.
  step(40);  // past the 3 s, before the result
  ASSERT_FALSE(resultShown());
  EXPECT_FALSE(character()->canRun) << "the walk never starts";
  EXPECT_FALSE(gameUI()->countDownObj->activeSelf());
  ASSERT_GE(stepUntil([&] { return resultShown(); }, 60), 0);
  EXPECT_TRUE(overUI()->isWin);
}

TEST_F(CutGame, ARestartDuringTheWinsSecondKeepsTheNewAttemptGoing) {
  play(fixture("hanging_stone"));
  pastPressLock();
  cutTheStone();
  character()->isWin = true;
  step(30);
  gameUI()->BtnRePlay();
  // Two seconds, well past the half second that the old win still had to wait. Its pending result
  // must go with the old attempt, or it would end the new one and move the player to the next
  // level.
  step(120);
  EXPECT_FALSE(resultShown()) << "the old win's result never comes";
  EXPECT_TRUE(gameUI()->node()->activeSelf());
  EXPECT_EQ(control->remainCutTime, 1) << "the new attempt waits for its cut";
  EXPECT_EQ(gm->dataManager->CurPvELev(), 1);
}

TEST_F(CutGame, RestartDuringTheWalkDelayCancelsTheWalk) {
  play(fixture("hanging_stone"));
  pastPressLock();
  cutTheStone();
  step(60);
  gameUI()->BtnRePlay();
  // The old delay had 2 s left, so 4 s would show a walk that survived the restart.
  step(240);
  EXPECT_FALSE(character()->canRun) << "the new attempt's character waits for its cut";
  EXPECT_FALSE(gameUI()->countDownObj->activeSelf());
  EXPECT_EQ(control->remainCutTime, 1);
  EXPECT_FALSE(control->isCheckEndStage);
}

TEST_F(CutGame, TheWalkingCharacterIsHeldWithinThirtyDegrees) {
  play(fixture("walled"), "oneCut", 35);  // its body never turns by itself
  pastPressLock();
  cutTheStone();
  // 45 is cut to 30, and 300, which is 60 degrees the other way, to 330. Tilts of 20 and 350 lie
  // within the limits and stay. The test does not wait for canRun, so the hold already applies
  // during the walk delay.
  const std::pair<float, float> cases[] = {{45, 30}, {300, 330}, {20, 20}, {350, 350}};
  for (auto [tilt, held] : cases) {
    control->player->setLocalEulerAngles({0, 0, tilt});
    step();
    EXPECT_NEAR(control->player->localEulerAngles().z, held, 0.5f) << tilt;
  }
}

TEST_F(CutGame, NothingTicksWhileAnInterstitialIsOnTheAdCanvas) {
  // Started by hand so that the widget is on the canvas before the level's first tick; play()
  // would run that tick too early.
  install(1, fixture("walled"), "oneCut", 35);
  fl::StoredSettings::current().setInt("curPvELev", 1);
  boot();
  ASSERT_TRUE(gm->adCanvas);
  fl::Node* ad = fl::Node::create("NativeIntersititialAd(Clone)", gm->adCanvas.get());
  ui->mainUI->btnStartGamePvE();
  step(5);
  EXPECT_FALSE(control->canStartCheck) << "not even the first tick";
  EXPECT_FALSE(control->slicerController);
  fl::Node::destroy(ad);
  step(2);  // the widget goes at the end of the first frame
  EXPECT_TRUE(control->canStartCheck);
  pastPressLock();
  cutTheStone();
  ASSERT_GE(stepUntil([&] { return character()->canRun; }, 400), 0);
  ad = fl::Node::create("NativeIntersititialAd(Clone)", gm->adCanvas.get());
  // Eleven seconds, more than the nine of the walk. The countdown itself runs on to 0 under the
  // ad; what is held back is the test that would end the level.
  step(660);
  EXPECT_EQ(control->remainTime, 0);
  EXPECT_FALSE(resultShown()) << "the end test waits for the ad";
  EXPECT_TRUE(control->isCheckEndStage);
  fl::Node::destroy(ad);
  step(2);
  EXPECT_FALSE(control->isCheckEndStage) << "time is up as soon as the ad is gone";
  ASSERT_GE(stepUntil([&] { return resultShown(); }, 2), 0);
  EXPECT_FALSE(overUI()->isWin);
}

struct DelayCase {
  int designNumber;
  double seconds;
};

class WalkDelays : public CutGame, public ::testing::WithParamInterface<DelayCase> {};

TEST_P(WalkDelays, TheWalkStartsAfterTheLevelsDelay) {
  const DelayCase c = GetParam();
  play(fixture("gadgets"), "oneCut", c.designNumber);
  pastPressLock();
  // The swipe hits nothing, but it is the last cut, and that alone starts the walk delay.
  swipeNothing();
  ASSERT_TRUE(control->isCheckEndStage);
  int frames = stepUntil([&] { return character()->canRun; }, 700);
  // The tolerance is a little under two frames, tight enough to tell the 3 s of level 2 from the
  // 3.5 s of level 11.
  EXPECT_NEAR(frames / 60.0, c.seconds, 0.03);
}

INSTANTIATE_TEST_SUITE_P(Levels, WalkDelays,
                         ::testing::Values(DelayCase{2, 3}, DelayCase{11, 3.5}, DelayCase{20, 10},
                                           DelayCase{28, 9}));

struct RotationCase {
  int designNumber;
  bool frozen;
};

class CharacterRotation : public CutGame, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(CharacterRotation, IsFrozenFromLevelTwentyThree) {
  const RotationCase c = GetParam();
  play(fixture("hanging_stone"), "oneCut", c.designNumber);
  auto* body = control->player->getComponent<fl::Body2D>();
  // Freezing the rotation is the one difference by level here. Gravity, scale and collider are
  // expected to be the same in all the cases.
  EXPECT_EQ(fl::hasFlag(body->constraints(), fl::Constraints::FreezeRotation), c.frozen);
  EXPECT_EQ(body->gravityScale(), 1);
  EXPECT_FLOAT_EQ(control->player->localScale().x, 0.8f);
  auto* box = control->player->getComponent<fl::BoxCollider2D>();
  EXPECT_FLOAT_EQ(box->size().y, 5);
  EXPECT_FLOAT_EQ(box->offset().x, 0.237f);
}

// 22 and 23 lie on either side of the change, so a shift of the limit by one level would fail.
INSTANTIATE_TEST_SUITE_P(Levels, CharacterRotation,
                         ::testing::Values(RotationCase{22, false}, RotationCase{23, true},
                                           RotationCase{35, true}));

TEST_F(CutGame, KeyLevelsOpenTheKeyWhenTheWalkStarts) {
  play(fixture("gadgets"), "oneCut", 8);
  auto* key = find("GameObjects/zhangAis/key")->getComponent<fl::BoxCollider2D>();
  // The key's collider stays off until the walk starts, so nothing can touch the key while the
  // cutting is still going on.
  EXPECT_FALSE(key->enabled());
  pastPressLock();
  swipeNothing();
  ASSERT_GE(stepUntil([&] { return character()->canRun; }, 400), 0);
  EXPECT_TRUE(key->enabled());
}

}  // namespace
}  // namespace flushline
