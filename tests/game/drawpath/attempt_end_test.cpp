// Every draw-path attempt ends once: what the last attempt left pending (the delayed win or loss,
// the streamers already playing) dies with it when the player restarts, goes back or leaves for
// the other mode, so the next attempt waits for the player.
#include "engine/anim/skeleton_component.h"
#include "tests/game/drawpath/game_fixture.h"

namespace flushline {
namespace {

using gametest::DrawPath;

class AttemptEnd : public DrawPath {
 protected:
  /// Plays level n by its hint until the win is decided (its delayed call is pending).
  void winByHint(int n) {
    play(n);
    ASSERT_TRUE(gameUI()->levObj);
    for (auto& line : hint()) draw(line);
    ASSERT_TRUE(stepUntil([&] { return control->gameHasEnd; }));
  }
  bool streamersShown() {
    for (auto& s : control->caiDaiSkeletonAnimations)
      if (s && s->node()->activeSelf()) return true;
    return false;
  }
  /// Steps a while, long enough for any pending end of the last attempt to show; true when
  /// the result screen stayed closed.
  bool resultStaysClosed(int frames = 420) {
    for (int i = 0; i < frames; ++i) {
      step();
      if (overUI()->node()->activeSelf()) return false;
    }
    return true;
  }
};

TEST_F(AttemptEnd, RestartAfterAWallHitWaitsForThePlayer) {
  play(3);
  draw({{0, -5}, {0, 3.8f}});  // through the wall
  ASSERT_TRUE(stepUntil([&] { return control->gameHasEnd; }));
  ASSERT_TRUE(control->xiaoShiSkeletonAnimation->node()->activeSelf()) << "the loss is pending";
  gameUI()->BtnRePlay();
  step();
  ASSERT_TRUE(gameUI()->levObj);
  EXPECT_TRUE(resultStaysClosed()) << "the last attempt's loss ended the fresh one";
  EXPECT_TRUE(control->canOperation);
  EXPECT_FALSE(control->gameHasEnd);
  EXPECT_FALSE(control->xiaoShiSkeletonAnimation->node()->activeSelf());
}

// When the restart comes: while the win's delayed call waits, or while the streamers play.
class RestartAfterAWin : public AttemptEnd, public ::testing::WithParamInterface<bool> {};

TEST_P(RestartAfterAWin, IsNotPaidWhenOnePathOfTwoIsDrawn) {
  bool whileStreamersPlay = GetParam();
  winByHint(5);
  if (whileStreamersPlay) {
    ASSERT_TRUE(stepUntil([&] { return streamersShown(); }, 120));
  }
  gameUI()->BtnRePlay();
  step();
  ASSERT_TRUE(gameUI()->levObj);
  EXPECT_FALSE(streamersShown()) << "the streamers go with the attempt";
  auto lines = hint();
  ASSERT_EQ(lines.size(), 2u);
  draw(lines[0]);
  EXPECT_EQ(control->finishCharacterCount, 1);
  EXPECT_TRUE(resultStaysClosed()) << "a win was paid with nobody walking";
  EXPECT_FALSE(control->gameHasEnd);
  EXPECT_EQ(gm->dataManager->CurPvPLev(), 5);
  EXPECT_EQ(gm->dataManager->OwnGoldCoins(), 0);
}

INSTANTIATE_TEST_SUITE_P(When, RestartAfterAWin, ::testing::Bool(), [](const auto& info) {
  return std::string(info.param ? "WhileTheStreamersPlay" : "WithinTheSecond");
});

TEST_F(AttemptEnd, BackWithinTheSecondOfAWinLeavesTheCutLevelToThePlayer) {
  winByHint(1);
  gameUI()->BtnBack();
  step();
  ui->mainUI->btnStartGamePvE();
  step();
  ASSERT_TRUE(gameUI()->levObj);
  EXPECT_TRUE(resultStaysClosed()) << "the draw-path win ended the cut level";
  EXPECT_EQ(gm->dataManager->CurPvELev(), 1);
  EXPECT_EQ(gm->dataManager->OwnGoldCoins(), 0);
  EXPECT_EQ(gm->dataManager->CurPvPLev(), 1) << "the win left unfinished is not paid";
}

}  // namespace
}  // namespace flushline
