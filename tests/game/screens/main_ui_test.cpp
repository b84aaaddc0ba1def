// The game root built from its real scene data in a test world, for what a script cannot reach.
#include "game/screens/main_ui.h"

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "game/data/sign_date.h"
#include "game/screens/log_ui.h"
#include "game/screens/sign_ui.h"
#include "game/shell/game_scene_manager.h"
#include "tests/support/game_world.h"

namespace flushline {
namespace {

namespace fs = std::filesystem;

using GameRoot = fl::test::GameWorldTest;

// With no sign-in stored one is due, so boot() already ends on the sign-in screen. That opening
// sets toDayHasOpenSinePage, and the second showing of the menu below must not open it again.
TEST_F(GameRoot, AutomaticSignInOpensAtMostOncePerRun) {
  boot();
  ASSERT_TRUE(ui->signUI->node()->activeSelf());
  EXPECT_TRUE(ui->signUI->isAutoOpen);
  EXPECT_TRUE(ui->mainUI->toDayHasOpenSinePage);
  // Back to the menu: the check runs again in the enable step but does not open twice.
  ui->signUI->node()->setActive(false);
  ui->mainUI->node()->setActive(true);
  // A second hand-over would show the sign-in and hide the menu, so both nodes are checked.
  EXPECT_FALSE(ui->signUI->node()->activeSelf());
  EXPECT_TRUE(ui->mainUI->node()->activeSelf());
}

// Both settings are stored before boot(), because the check runs while the menu starts. Three
// signed days are short of seven, so it is today's date in "lastSignTime" that keeps the sign-in
// closed, and the flag for an automatic opening stays unset.
TEST_F(GameRoot, SignedTodayOrSevenDaysNeverOpens) {
  prefs().setString("lastSignTime", TodayDateText());
  prefs().setInt("hasSignDays", 3);
  boot();
  EXPECT_FALSE(ui->signUI->node()->activeSelf());
  EXPECT_TRUE(ui->mainUI->node()->activeSelf());
  EXPECT_FALSE(ui->mainUI->toDayHasOpenSinePage);
}

TEST_F(GameRoot, StartUpOrderAndStoredSoundState) {
  struct Case {
    const char* stored;  // nullptr: first run
    bool muted;
  };
  // Only "soundOff" mutes here; a missing key and an unknown text both leave the sound on.
  for (Case c : {Case{nullptr, false}, Case{"soundOn", false}, Case{"soundOff", true},
                 Case{"anything", false}}) {
    fl::World w;  // a fresh world per start-up
    if (c.stored)
      prefs().setString("sound", c.stored);
    else
      prefs().deleteKey("sound");
    // Seven signed days keep a due sign-in from taking the menu's place.
    prefs().setInt("hasSignDays", 7);
    boot();
    EXPECT_EQ(gm->bgmAudioSource->mute(), c.muted) << (c.stored ? c.stored : "first run");
    EXPECT_EQ(gm->soundAudioSource->mute(), c.muted);
    EXPECT_EQ(gm->bgmAudioSource->clipName(), "bgmMain") << "the menu music plays";
    // The lookup starts at the active GameStart node, and find then reaches the child although it
    // is switched off.
    EXPECT_FALSE(
        fl::Node::findActive("GameStart")->find("UICanvas/ProjectLoadingUI")->activeSelf());
    EXPECT_TRUE(gm->gameSceneManager->mainScene->activeSelf());
    EXPECT_FALSE(fl::Node::findActive("LmUtilsPar")->find("LmUtils")->activeSelf());
    EXPECT_EQ(gm->dataManager->skinDatas.size(), 7u) << "player data loaded before the screens";
  }
}

TEST_F(GameRoot, ScreensAreFoundByNameAndShareTheRoot) {
  prefs().setInt("hasSignDays", 7);
  boot();
  EXPECT_EQ(ui->ScreenByName("logUI"), static_cast<UIBase*>(ui->logUI.get()))
      << "the log panel, not the sign-in";
  EXPECT_EQ(ui->ScreenByName("signUI"), static_cast<UIBase*>(ui->signUI.get()));
  EXPECT_EQ(ui->ScreenByName("shop"), nullptr);
  EXPECT_EQ(ui->mainUI->root.get(), root);
  EXPECT_EQ(ui->mainUI->gameManager.get(), gm);
  EXPECT_EQ(UIBase::LanguageImgName(Language::English, "gameUI", "btnTip"), "EN_gameUI_btnTip");
  EXPECT_EQ(UIBase::LanguageImgName(Language::Chinese, "mainUI", "N"), "CN_mainUI_N");
}

// The sound is muted first, so that switching it back on around the reward would show. The
// callback has to run inside the call itself, and counting the grants would reveal a second one.
TEST_F(GameRoot, RewardWithTheKitOffIsGrantedAtOnceWithoutTouchingSound) {
  prefs().setInt("hasSignDays", 7);
  boot();
  gm->muteAllSound();
  int granted = 0;
  ui->mainUI->showAdVedeio([&] { ++granted; });
  EXPECT_EQ(granted, 1);
  EXPECT_TRUE(gm->bgmAudioSource->mute()) << "sound untouched";
}

TEST_F(GameRoot, NumberPicturesShowOneOrTwoDigits) {
  prefs().setInt("hasSignDays", 7);
  boot();
  fl::Node* shi = ui->mainUI->curPvPLevNumShiObj.get();
  fl::Node* ge = ui->mainUI->curPvPLevNumGeObj.get();
  struct Case {
    int n;
    bool tensShown;
    const char* tens;
    const char* units;
  };
  // 7 hides the tens picture, 10 must bring it back and still show "0" for the units, and 85
  // splits into "8" and "5".
  for (Case c :
       {Case{7, false, nullptr, "7"}, Case{10, true, "1", "0"}, Case{85, true, "8", "5"}}) {
    ui->mainUI->SetNumImg(shi, ge, c.n);
    EXPECT_EQ(shi->activeSelf(), c.tensShown) << c.n;
    EXPECT_TRUE(ge->activeSelf()) << c.n;
    EXPECT_EQ(describe(ge).sprite.value_or(""), c.units) << c.n;
    // For a single digit the tens picture is hidden, so its sprite is not compared.
    if (c.tens) {
      EXPECT_EQ(describe(shi).sprite.value_or(""), c.tens) << c.n;
    }
  }
}

}  // namespace
}  // namespace flushline
