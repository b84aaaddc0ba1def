// The result screen: coins, the stored level and the skin progress after wins and losses, the
// free skin, the pictures, every button, and the two buttons' lift on tall screens.
#include <fstream>
#include <iterator>

#include "engine/platform/application.h"
#include "engine/storage/stored_settings.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/screens/count_up_text.h"
#include "tests/game/drawpath/game_fixture.h"

namespace flushline {
namespace {

using gametest::DrawPath;

// The next-level and replay buttons' laid-out place on the result screen.
constexpr float kButtonSpotY = -740;

// Each win adds 0.2 to the skin progress and 100 coins, so five wins from level 1 fill the bar to
// 1, pay 500 and leave level 6 stored. The grant then sets the progress back to 0.
TEST_F(DrawPath, FiveWinsGrantTheFirstUnownedSkin) {
  play(1);
  DataManager* data = gm->dataManager.get();
  int coins = data->OwnGoldCoins();
  for (int i = 0; i < 5; ++i) {
    gameUI()->GameOver(true);
    // The game over takes effect a frame after the call, so the result screen can't be checked
    // before stepping.
    step(2);
    ASSERT_TRUE(overUI()->node()->activeSelf());
    // The first four results move on through BtnNext. The fifth stays open, because the new-skin
    // panel is checked on it below.
    if (i < 4) {
      EXPECT_TRUE(overUI()->skinProgressObj->activeSelf()) << i;
      overUI()->BtnNext();
      step();
    }
  }
  EXPECT_EQ(data->OwnGoldCoins(), coins + 500);
  EXPECT_EQ(data->CurPvPLev(), 6);
  EXPECT_TRUE(overUI()->getNewSkinPanel->activeSelf());
  EXPECT_FALSE(overUI()->skinProgressObj->activeSelf());
  EXPECT_FLOAT_EQ(data->SkinProgress(), 0);
  EXPECT_EQ(overUI()->getSkinType, SkinType::Skin);
  // The skin is in the owned list while the panel is still open: the grant doesn't wait for
  // BtnSureGetNewSkin.
  EXPECT_NE(std::find(data->ownSkins.begin(), data->ownSkins.end(), overUI()->getNewSkinID),
            data->ownSkins.end());
  overUI()->BtnSureGetNewSkin();
  EXPECT_FALSE(overUI()->getNewSkinPanel->activeSelf());
  overUI()->BtnGetTwoBeiCoins();
  // The bonus adds 200 to the five wins' 500, and its button then hides so that it can't be
  // pressed again on this result.
  EXPECT_EQ(data->OwnGoldCoins(), coins + 700);
  EXPECT_FALSE(overUI()->btnVedioGetTwoBeiCoins->activeSelf());
  overUI()->BtnBack();
  EXPECT_TRUE(ui->mainUI->node()->activeSelf());
}

TEST_F(DrawPath, TheResultShowsWhatTheWinEarnedAndTheTotalCountsUpToIt) {
  play(1);
  DataManager* data = gm->dataManager.get();
  // A known start makes the ends of the count known: 350 before the win, 350 + 100 = 450 after it.
  data->OwnGoldCoins(350);
  // Reads the number on the screen, not the stored one, which has its new value at once. std::stoi
  // throws if the text doesn't start with a number.
  auto shownCoins = [&] {
    return std::stoi(overUI()->coinsTex->node()->getComponent<fl::Text>()->text());
  };
  gameUI()->GameOver(true);
  step(2);
  ASSERT_TRUE(overUI()->node()->activeSelf());
  ASSERT_TRUE(overUI()->earnedTex && overUI()->coinsTex);
  EXPECT_TRUE(overUI()->earnedTex->node()->activeInHierarchy());
  EXPECT_EQ(overUI()->earnedTex->text(), "+100");
  int last = shownCoins();
  // Frames have passed since the result opened and the count may have begun, so a range is checked
  // here, not exactly 350.
  EXPECT_LT(last, 450) << "the total starts below the new one";
  EXPECT_GE(last, 350);
  bool rose = false;
  for (int i = 0; i < 60; ++i) {
    step();
    EXPECT_GE(shownCoins(), last) << "counts up, never down";
    // Needs a value strictly between the ends: a jump from 350 straight to 450 would never set
    // `rose`.
    rose |= shownCoins() > last && shownCoins() < 450;
    last = shownCoins();
  }
  EXPECT_TRUE(rose) << "the total passes through the values between";
  EXPECT_EQ(last, 450);
  overUI()->BtnGetTwoBeiCoins();
  // The label shows the bonus alone, not the 300 of win and bonus together, while the total goes
  // on from 450 to 650.
  EXPECT_EQ(overUI()->earnedTex->text(), "+200");
  step(60);
  EXPECT_EQ(shownCoins(), 650);
}

// The words of a language picture, read from its art.
std::string pictureWords(const std::string& sprite) {
  // A file that can't be opened gives an empty string, so no closing tag is found and the result
  // is "". The caller's comparison then fails instead of passing unnoticed.
  std::ifstream in(std::string(FLUSHLINE_SOURCE_DIR) + "/content/art/language/gameOverUI/" +
                   sprite + ".svg");
  std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t end = svg.find("</text>");
  // The last '>' before the closing tag ends the tag in front of the words, so `<text
  // x="1">+200</text>` gives "+200".
  size_t start = svg.rfind('>', end);
  return end == std::string::npos || start == std::string::npos
             ? ""
             : svg.substr(start + 1, end - start - 1);
}

// The video bonus button is shown after a win and after a loss alike and pays the same both
// times: its words say what it pays, in both languages.
TEST_F(DrawPath, TheBonusButtonSaysWhatItPaysAfterAWinAndAfterALoss) {
  play(1);
  DataManager* data = gm->dataManager.get();
  for (bool win : {true, false}) {
    gameUI()->GameOver(win);
    step(2);
    ASSERT_TRUE(overUI()->btnVedioGetTwoBeiCoins->activeInHierarchy()) << win;
    // The pay is measured as a difference in coins, so the pictures are held to what the code
    // really pays and not to a number repeated here.
    int before = data->OwnGoldCoins();
    overUI()->BtnGetTwoBeiCoins();
    std::string paid = "+" + std::to_string(data->OwnGoldCoins() - before);
    fl::Node* words = overUI()->btnVedioGetTwoBeiCoins->find("txtDouble");
    ASSERT_TRUE(words);
    std::string sprite = words->getComponent<fl::Image>()->spriteName();
    EXPECT_EQ(sprite, "CN_gameOverUI_txtDouble");
    for (const std::string& picture : {sprite, std::string("EN_gameOverUI_txtDouble")}) {
      std::string said = pictureWords(picture);
      // rfind from position 0 can match only at the start, so this is a prefix test: the words
      // must begin with the sum and may go on after it.
      EXPECT_EQ(said.rfind(paid, 0), 0u) << picture << " says \"" << said << "\", pays " << paid;
    }
    // Starts a new level, so that the second pass has a running game to lose.
    overUI()->BtnRePlay();
    step(2);
  }
}

TEST_F(DrawPath, ALossEarnsNothingAndShowsTheTotalAtOnce) {
  play(1);
  gm->dataManager->OwnGoldCoins(350);
  gameUI()->GameOver(false);
  step(2);
  ASSERT_TRUE(overUI()->node()->activeSelf());
  EXPECT_FALSE(overUI()->earnedTex->node()->activeInHierarchy());
  // The full total is there at the first look, with no counting up, since nothing was earned.
  EXPECT_EQ(overUI()->coinsTex->node()->getComponent<fl::Text>()->text(), "350");
}

TEST_F(DrawPath, CoinsNearTheLargestCountStayThereAfterAWinAndItsDoubling) {
  play(1);
  DataManager* data = gm->dataManager.get();
  // Only 50 below the limit, so the win's 100 would overflow a plain int sum. The count must stop
  // at INT32_MAX, in memory and in the stored settings.
  data->OwnGoldCoins(INT32_MAX - 50);
  gameUI()->GameOver(true);
  step(2);
  EXPECT_EQ(data->OwnGoldCoins(), INT32_MAX);
  overUI()->BtnGetTwoBeiCoins();
  EXPECT_EQ(data->OwnGoldCoins(), INT32_MAX);
  EXPECT_EQ(fl::StoredSettings::current().getInt("ownGoldCoins", 0), INT32_MAX);
}

TEST_F(DrawPath, ALossPaysNothingAndKeepsTheLevel) {
  play(3);
  DataManager* data = gm->dataManager.get();
  int coins = data->OwnGoldCoins();
  gameUI()->GameOver(false);
  step(2);
  EXPECT_EQ(data->OwnGoldCoins(), coins);
  EXPECT_EQ(data->CurPvPLev(), 3);
  EXPECT_TRUE(overUI()->failPanel->activeSelf());
  EXPECT_FALSE(overUI()->winPanel->activeSelf());
  EXPECT_FALSE(overUI()->skinProgressObj->activeSelf());
}

// BtnRePlay loads the stored level. A loss leaves that at 3, while a win has already moved it to 4
// before the button is pressed.
TEST_F(DrawPath, ReplayAfterALossIsTheSameLevelAndAfterAWinTheNext) {
  play(3);
  gameUI()->GameOver(false);
  step(2);
  overUI()->BtnRePlay();
  step();
  EXPECT_EQ(gameUI()->GetOriginLev(), 3);
  gameUI()->GameOver(true);
  step(2);
  overUI()->BtnRePlay();
  step();
  EXPECT_EQ(gameUI()->GetOriginLev(), 4);
  EXPECT_FALSE(overUI()->node()->activeSelf());
}

// The win stores level 4 and the skip moves on from there to 5. Each of the two adds 0.2 to the
// progress, hence 0.4.
TEST_F(DrawPath, SkipOnTheResultSkipsTheLevelAfterTheOneWon) {
  play(3);
  gameUI()->GameOver(true);
  step(2);
  overUI()->BtnSkip();
  step();
  EXPECT_EQ(gm->dataManager->CurPvPLev(), 5);
  EXPECT_FLOAT_EQ(gm->dataManager->SkinProgress(), 0.4f) << "a win and a skip";
  EXPECT_EQ(gameUI()->GetOriginLev(), 5);
  EXPECT_EQ(gm->curGameMode, GameMode::pvp);
}

TEST_F(DrawPath, WinningTheLastLevelStoresLevelOneAndNextSwitchesToTheCutMode) {
  struct Case {
    bool hideCutMode;
    GameMode after;
  };
  for (Case c : {Case{true, GameMode::pvp}, Case{false, GameMode::pve}}) {
    SCOPED_TRACE(c.hideCutMode);
    // The first pass starts the game. The second reuses it from the result screen left open by the
    // first, and has to store level 85 again because the win set it to 1.
    if (!root) {
      play(85);
    } else {
      gm->curGameMode = GameMode::pvp;
      gm->dataManager->CurPvPLev(85);
      overUI()->BtnRePlay();
      step();
    }
    ASSERT_EQ(gameUI()->curLev, 85);
    gm->isHideDashHallMode = c.hideCutMode;
    gameUI()->GameOver(true);
    step(2);
    // The wrap to level 1 is stored by the win itself, before any button is pressed.
    EXPECT_EQ(gm->dataManager->CurPvPLev(), 1);
    overUI()->BtnNext();
    step();
    EXPECT_EQ(gm->curGameMode, c.after);
    EXPECT_TRUE(gameUI()->node()->activeSelf());
    // Losing the new level opens the result screen again, where the next pass presses BtnRePlay.
    gameUI()->GameOver(false);
    step(2);
  }
}

TEST_F(DrawPath, ProgressEarnsToiletsOnceEveryCharacterSkinIsOwned) {
  play(2);
  DataManager* data = gm->dataManager.get();
  for (const SkinData& s : data->skinDatas) data->AddOwnSkins(s.id);
  ASSERT_FALSE(data->toiletDatas.empty());
  // The expected toilet is looked up in the order of the data instead of being a fixed id, so the
  // test holds when the list changes.
  int firstUnowned = -1;
  for (const SkinData& t : data->toiletDatas)
    if (std::find(data->ownToilets.begin(), data->ownToilets.end(), t.id) ==
        data->ownToilets.end()) {
      firstUnowned = t.id;
      break;
    }
  ASSERT_NE(firstUnowned, -1);
  gameUI()->GameOver(true);
  step(2);
  EXPECT_EQ(overUI()->getSkinType, SkinType::Toilet);
  EXPECT_EQ(overUI()->getNewSkinID, firstUnowned);
  EXPECT_TRUE(overUI()->skinProgressObj->activeSelf());
  EXPECT_EQ(overUI()->skinProgressSkinImg->spriteName(), "toilet" + std::to_string(firstUnowned));
  EXPECT_FLOAT_EQ(overUI()->skinProgressImg->fillAmount(), 0.2f);
}

TEST_F(DrawPath, WithEverySkinOwnedTheProgressAreaHidesAndProgressStillAddsUpToOne) {
  play(2);
  DataManager* data = gm->dataManager.get();
  for (const SkinData& s : data->skinDatas) data->AddOwnSkins(s.id);
  for (const SkinData& t : data->toiletDatas) data->AddOwnToilets(t.id);
  // 0.9 and the win's 0.2 would make 1.1. With nothing left to grant, the progress stops at 1 and
  // isn't set back to 0 as it is after a grant.
  data->SkinProgress(0.9f);
  gameUI()->GameOver(true);
  step(2);
  EXPECT_FALSE(overUI()->skinProgress->activeSelf());
  EXPECT_FALSE(overUI()->getNewSkinPanel->activeSelf()) << "nothing left to grant";
  EXPECT_FLOAT_EQ(data->SkinProgress(), 1.0f) << "capped";
}

TEST_F(DrawPath, TheResultPicturesFollowTheOutcome) {
  play(2);
  gameUI()->GameOver(true);
  step(2);
  EXPECT_EQ(overUI()->winImg->spriteName(), "win_pvp");
  EXPECT_TRUE(overUI()->winImg->node()->activeInHierarchy());
  overUI()->BtnRePlay();
  step();
  gameUI()->GameOver(false);
  step(2);
  const std::string& fail = overUI()->failImg->spriteName();
  // Either of the two loss pictures is accepted.
  EXPECT_TRUE(fail == "fail_pvp_woman" || fail == "fail_pvp_man") << fail;
  EXPECT_TRUE(overUI()->failImg->node()->activeInHierarchy());
  EXPECT_FALSE(overUI()->winPanel->activeSelf());
}

// The parameter is the screen height at a width of 1080 and the lift expected for it.
class ButtonLift : public DrawPath, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(ButtonLift, BothButtonsRiseOnTallScreensFromTheirLaidOutPlace) {
  auto [height, lift] = GetParam();
  fl::application::setScreenSize(1080, height);
  play(2);
  // Three results in a row on the same screen show that the lift is counted from the laid-out
  // place: one that added up would reach 140 instead of 70 the second time.
  for (bool win : {true, false, true}) {
    gameUI()->GameOver(win);
    step(2);
    fl::Vec2 next =
        overUI()->nextLevelBtnObj->getComponent<fl::RectTransform>()->anchoredPosition();
    fl::Vec2 again =
        overUI()->restartGameBtnObj->getComponent<fl::RectTransform>()->anchoredPosition();
    EXPECT_NEAR(next.y, kButtonSpotY + lift, 0.01) << "win " << win;
    EXPECT_NEAR(again.y, kButtonSpotY + lift, 0.01) << "win " << win;
    EXPECT_NEAR(next.x, 0, 0.01);
    overUI()->BtnRePlay();
    step();
  }
  // The screen size outlives the test, so it is set back for the ones that follow. An ASSERT added
  // above could return early and skip this line.
  fl::application::setScreenSize(1080, 1920);
}

// The cases fit 70 units for each whole time the width goes into the height: 1000 / 1080 gives 0,
// 1080 and 1920 give 1, and 2160 gives 2.
INSTANTIATE_TEST_SUITE_P(Heights, ButtonLift,
                         ::testing::Values(std::pair{1000, 0}, std::pair{1080, 70},
                                           std::pair{1920, 70}, std::pair{2160, 140}));
}  // namespace
}  // namespace flushline
