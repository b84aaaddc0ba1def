// The in-game screen: hint lines and the level-1 hand, restart, skip (also of the last level),
// back, the pointer sampling and the game over that takes effect one frame later.
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "tests/game/drawpath/game_fixture.h"

namespace flushline {
namespace {

using gametest::DrawPath;

TEST_F(DrawPath, HintIsShownUpToLevelTenAndBoughtLater) {
  play(10);
  EXPECT_TRUE(gameUI()->teachLines->activeSelf());
  gameUI()->teachLines->setActive(false);  // as on a later level
  gameUI()->BtnTip();                      // granted at once with the kit off
  EXPECT_TRUE(gameUI()->isShowLine);
  EXPECT_TRUE(gameUI()->teachLines->activeSelf());
  // The bought hint brings back the lines only; the hand stays hidden.
  EXPECT_FALSE(gameUI()->pvpTeachHandAniObj->activeSelf());
  gameUI()->BtnBack();
  step();
  EXPECT_TRUE(ui->mainUI->node()->activeSelf());
  EXPECT_FALSE(gameUI()->levObj) << "the level object is gone";
  EXPECT_EQ(gm->dataManager->CurPvPLev(), 10);
}

TEST_F(DrawPath, LevelOneShowsTheHandUntilTheFirstPress) {
  play(1);
  fl::Node* hand = gameUI()->pvpTeachHandAniObj.get();
  EXPECT_TRUE(hand->activeSelf());
  // It traces the first hint line: from its first point to its last, in canvas units.
  fl::Vec3 atStart = hand->localPosition();
  std::vector<fl::Vec3> line =
      gameUI()->teachLines->child(0)->getComponent<fl::LineRenderer>()->positions();
  // World to canvas units: a point at (4, 6) becomes (400, 600).
  auto canvasPoint = [](fl::Vec3 w) { return fl::Vec2{w.x * 100, w.y * 100}; };
  fl::Vec2 first = canvasPoint(line.front()), last = canvasPoint(line.back());
  EXPECT_NEAR(atStart.x, first.x, 1) << "the camera shows 100 canvas units a world unit";
  EXPECT_NEAR(atStart.y, first.y, 1);
  // Sixty frames are one second. The hand must by then be more than 50 canvas units, half a world
  // unit, from its start.
  step(60);
  fl::Vec3 midway = hand->localPosition();
  EXPECT_GT(std::hypot(midway.x - first.x, midway.y - first.y), 50) << "it moves";
  // 150 frames in all, or 2.5 seconds: the hand has reached the end of the line and rests there.
  step(90);
  EXPECT_NEAR(hand->localPosition().x, last.x, 1);
  EXPECT_NEAR(hand->localPosition().y, last.y, 1);
  step(40);  // into the next loop's rest
  EXPECT_NEAR(hand->localPosition().x, first.x, 1) << "and starts over";
  // A stroke of 0.2 world units is enough to hide the hand; the line needn't be completed.
  draw({{4, 6}, {4, 6.2f}});
  EXPECT_FALSE(gameUI()->pvpTeachHandAniObj->activeSelf());
}

// A skip counts like a win for the level and the progress, but pays nothing and goes straight to
// the next level without the result screen.
TEST_F(DrawPath, SkipAdvancesLevelAndProgressWithoutCoins) {
  play(4);
  int coins = gm->dataManager->OwnGoldCoins();
  gameUI()->BtnSkip();
  step();
  EXPECT_EQ(gm->dataManager->CurPvPLev(), 5);
  EXPECT_FLOAT_EQ(gm->dataManager->SkinProgress(), 0.2f);
  EXPECT_EQ(gm->dataManager->OwnGoldCoins(), coins);
  EXPECT_TRUE(gameUI()->node()->activeSelf());
  EXPECT_EQ(gameUI()->GetOriginLev(), 5) << "the next level is loaded";
}

TEST_F(DrawPath, RestartReloadsTheSameLevelAfresh) {
  play(2);
  // Completes one character's line, so that the restart has a count and a drawn line to clear.
  draw({{-3, -4}, {-3, 3.8f}});
  EXPECT_EQ(control->finishCharacterCount, 1);
  fl::Node* before = gameUI()->levObj.get();
  gameUI()->BtnRePlay();
  step();
  // `before` is only compared, never followed, as the object behind it may no longer exist.
  EXPECT_NE(gameUI()->levObj.get(), before);
  EXPECT_EQ(control->finishCharacterCount, 0);
  EXPECT_EQ(control->lineRenderers[0]->positionCount(), 0);
  EXPECT_EQ(gameUI()->GetOriginLev(), 2);
}

TEST_F(DrawPath, GameOverTakesEffectOneFrameLater) {
  play(2);
  gameUI()->GameOver(true);
  // Until the next frame the in-game screen and its level object are still there, so code that
  // runs after the call in the same frame can use them.
  EXPECT_TRUE(gameUI()->node()->activeSelf());
  EXPECT_TRUE(gameUI()->levObj);
  step();
  EXPECT_FALSE(gameUI()->node()->activeSelf());
  EXPECT_TRUE(overUI()->node()->activeSelf());
  EXPECT_TRUE(overUI()->isWin);
}

TEST_F(DrawPath, SkippingTheLastLevelWrapsAndSwitchesToTheCutMode) {
  struct Case {
    bool hideCutMode;
    GameMode after;
  };
  for (Case c : {Case{false, GameMode::pve}, Case{true, GameMode::pvp}}) {
    SCOPED_TRACE(c.hideCutMode);
    if (!root) {
      play(85);
    } else {
      // The first pass ended in the cut mode at level 1 with progress 0.2. All three are put back,
      // or the second skip would start from the wrong level and show 0.4.
      gm->curGameMode = GameMode::pvp;
      gm->dataManager->CurPvPLev(85);
      gm->dataManager->SkinProgress(0);
    }
    gm->isHideDashHallMode = c.hideCutMode;
    gameUI()->BtnSkip();
    step();
    EXPECT_EQ(gm->dataManager->CurPvPLev(), 1);
    EXPECT_FLOAT_EQ(gm->dataManager->SkinProgress(), 0.2f);
    EXPECT_EQ(gm->curGameMode, c.after);
    EXPECT_TRUE(gameUI()->node()->activeSelf()) << "the next level starts";
  }
}

// A node's rect in screen pixels.
fl::Rect onScreen(fl::Node* n) {
  // Maps two opposite corners to the screen, which is enough for a node that isn't rotated. The
  // smaller coordinates become the corner and the absolute differences the size, so the result
  // holds even if the mapping flips an axis.
  fl::Affine2 m = fl::Canvas::of(*n)->nodeToScreen(*n);
  fl::Rect r = fl::RectTransform::rectOf(*n);
  fl::Vec2 a = m.apply(r.min), b = m.apply(r.max());
  return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::abs(b.x - a.x), std::abs(b.y - a.y)}};
}

TEST_F(DrawPath, ATwoDigitLevelNumberFitsInsideItsPlate) {
  // Level 85 needs both digits: curLevNumShiObj shows the tens and curLevNumGeObj the units.
  play(85);
  fl::Node* plate = gameUI()->node()->find("top/levelPlate");
  ASSERT_TRUE(plate);
  fl::Rect p = onScreen(plate);
  for (fl::Node* digit : {gameUI()->curLevNumShiObj.get(), gameUI()->curLevNumGeObj.get()}) {
    ASSERT_TRUE(digit && digit->activeInHierarchy());
    fl::Rect d = onScreen(digit);
    EXPECT_GE(d.min.x, p.min.x) << digit->name();
    EXPECT_GE(d.min.y, p.min.y) << digit->name();
    EXPECT_LE(d.max().x, p.max().x) << digit->name();
    EXPECT_LE(d.max().y, p.max().y) << digit->name();
  }
}

// One digit sits in the middle of where two would, clear of the plate's rounded end.
TEST_F(DrawPath, ASingleDigitLevelNumberSitsInTheMiddleOfTheTwoDigitsPlace) {
  play(85);
  fl::Rect tens = onScreen(gameUI()->curLevNumShiObj.get());
  fl::Rect units = onScreen(gameUI()->curLevNumGeObj.get());
  // Halfway between the left edge of the tens and the right edge of the units, measured while both
  // are shown. A single digit must be centred on it to within a pixel.
  float pairMiddle = (tens.min.x + units.max().x) / 2;
  // Back to the menu, whose start button loads whichever level is stored; the loop does the same
  // after each level.
  gameUI()->BtnBack();
  step();
  for (int level : {1, 7}) {
    gm->dataManager->CurPvPLev(level);
    ui->mainUI->btnStartGamePvP();
    step();
    fl::Node* digit = gameUI()->curLevNumGeObj.get();
    ASSERT_TRUE(digit->activeInHierarchy());
    EXPECT_FALSE(gameUI()->curLevNumShiObj->activeInHierarchy());
    fl::Rect d = onScreen(digit);
    EXPECT_NEAR(d.min.x + d.size.x / 2, pairMiddle, 1) << level;
    // Without the shift the digit would stay in the units' place and end at the same right edge,
    // so a gap of over 20 pixels is asked for.
    EXPECT_LT(d.max().x, units.max().x - 20) << level << ": away from the plate's end";
    gameUI()->BtnBack();
    step();
  }
}

TEST_F(DrawPath, BackKeepsTheLevelAndLeavesNoLevelObject) {
  play(4);
  // Draws a line first, so that there is something for BtnBack to clear.
  draw({{3, -4.5f}, {3, 0}});
  gameUI()->BtnBack();
  step();
  EXPECT_TRUE(ui->mainUI->node()->activeSelf());
  EXPECT_FALSE(gameUI()->node()->activeSelf());
  EXPECT_FALSE(gameUI()->levObj);
  EXPECT_EQ(control->lineRenderers[0]->positionCount(), 0) << "lines cleared";
  EXPECT_EQ(gm->dataManager->CurPvPLev(), 4);
}

TEST_F(DrawPath, APointerThatStaysStillReadsAsNotMoving) {
  play(2);  // a frame (1/60 s) is longer than the 0.01 s sampling step: one sample a frame
  pointerAt({1, 1});
  step();
  EXPECT_TRUE(gameUI()->mouseIsMove);
  // No new position is given, so this frame's sample equals the last one and the flag drops. The
  // half-unit move below raises it again.
  step();
  EXPECT_FALSE(gameUI()->mouseIsMove);
  pointerAt({1.5f, 1});
  step();
  EXPECT_TRUE(gameUI()->mouseIsMove);
}

}  // namespace
}  // namespace flushline
