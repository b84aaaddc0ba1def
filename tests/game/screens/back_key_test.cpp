// The back key (Escape, the phone's back key) presses the Back button of the screen on top, and
// does nothing on the main menu.
#include "game/screens/main_ui.h"
#include "game/screens/sign_ui.h"
#include "game/screens/ui_manager.h"
#include "tests/game/drawpath/game_fixture.h"

namespace flushline::gametest {
namespace {

TEST_F(DrawPath, TheBackKeyOnTheMainMenuDoesNothing) {
  boot();
  EXPECT_FALSE(ui->PressBack());
  step();
  EXPECT_TRUE(ui->mainUI->node()->activeSelf());
  EXPECT_FALSE(gameUI()->node()->activeSelf());
}

TEST_F(DrawPath, TheBackKeyLeavesTheShopAndTheSignInForTheMenu) {
  boot();
  for (auto open : {&MainUI::btnSkinShop, &MainUI::btnSignUI}) {
    (ui->mainUI.get()->*open)();
    step();
    ASSERT_FALSE(ui->mainUI->node()->activeSelf());
    EXPECT_TRUE(UIManager::PressBackOfRunningGame());
    step();
    EXPECT_TRUE(ui->mainUI->node()->activeSelf());
    EXPECT_FALSE(ui->skinUI->node()->activeSelf());
    EXPECT_FALSE(ui->signUI->node()->activeSelf());
  }
}

TEST_F(DrawPath, TheBackKeyInALevelIsItsBackButton) {
  play(4);
  EXPECT_TRUE(ui->PressBack());
  step();
  EXPECT_TRUE(ui->mainUI->node()->activeSelf());
  EXPECT_FALSE(gameUI()->node()->activeSelf());
  EXPECT_EQ(gm->dataManager->CurPvPLev(), 4) << "the level is kept, as the Back button does";
}

}  // namespace
}  // namespace flushline::gametest
