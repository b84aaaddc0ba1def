// A rewarded video stops the level while it shows (the simulated Android host answers after a
// second of unscaled time), and its reward goes to the attempt that asked for it or is dropped
// with a line when that attempt has ended.
#include "tests/game/screens/kit_screens_fixture.h"

namespace flushline {
namespace {

using kittest::KitScreens;

TEST_F(KitScreens, TheLevelStandsStillWhileARewardedVideoShows) {
  startKit("android");
  bootWithKit();
  ui->mainUI->btnStartGamePvP();
  step();
  ASSERT_TRUE(gameUI()->levObj);
  for (auto& line : hint()) draw(line);
  ASSERT_FALSE(control->canOperation) << "the walk started";
  step(20);
  fl::Node* walker = control->foundToiletCharacters[0].get();
  fl::Vec3 at = walker->position();
  double time = world.clock().time;
  gameUI()->BtnTip();
  step(30);  // half the video
  EXPECT_FLOAT_EQ(walker->position().x, at.x) << "the walk went on under the video";
  EXPECT_FLOAT_EQ(walker->position().y, at.y);
  EXPECT_DOUBLE_EQ(world.clock().time, time) << "the game's time stands still";
  EXPECT_FALSE(gameUI()->isShowLine) << "no reward before the video ends";
  ASSERT_TRUE(stepUntil([&] { return gameUI()->isShowLine; }, 120)) << "the hint is granted";
  step(10);
  EXPECT_GT(world.clock().time, time) << "time runs again";
  EXPECT_TRUE(walker->position().x != at.x || walker->position().y != at.y) << "the walk goes on";
  ASSERT_TRUE(untilResult());
  EXPECT_TRUE(overUI()->isWin);
}

TEST_F(KitScreens, ASkipRewardAfterItsAttemptEndedIsDropped) {
  startKit("android");
  bootWithKit();
  ui->mainUI->btnStartGamePvP();
  step();
  ASSERT_TRUE(gameUI()->levObj);
  gameUI()->BtnSkip();
  step(5);
  gameUI()->BtnBack();  // the attempt ends while the video shows
  step();
  ASSERT_TRUE(stepUntil([&] { return !logWith("dropped").empty(); }, 180)) << "no drop line";
  step(2);
  EXPECT_EQ(gm->dataManager->CurPvPLev(), 1) << "a level never played was skipped";
  EXPECT_FALSE(gameUI()->node()->activeSelf());
  EXPECT_TRUE(ui->mainUI->node()->activeSelf());
  EXPECT_GT(world.clock().timeScale, 0) << "time runs again";
}

}  // namespace
}  // namespace flushline
