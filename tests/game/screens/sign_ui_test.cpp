// The daily sign-in on the real game root: the day display, the rewards, doubling, the date
// text, the return after an automatic opening and the end after the seventh day.
#include "game/screens/sign_ui.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "engine/platform/application.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/data/data_manager.h"
#include "game/data/sign_date.h"
#include "game/screens/main_ui.h"
#include "game/screens/tips_ui.h"
#include "game/screens/ui_manager.h"
#include "game/shell/game_manager.h"
#include "tests/support/game_world.h"

namespace flushline {
namespace {

// struct tm counts years from 1900 and months from 0, so March 2026 is stored as 126 and 2.
// tm_wday stays 0, which means Sunday, so the "Saturday" expected further down has to be worked
// out from the date itself.
std::tm date(int year, int month, int day) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = 12;
  return t;
}

// Tests write the stored state first, then boot, because the game reads it as it starts. The
// stored settings outlive a fl::World, so a test can boot a second world on what the first one
// saved.
class SignIn : public fl::test::GameWorldTest {
 protected:
  void SetUp() override {
    // The date text follows the system language. Chinese is fixed here so that it has the same
    // form as the literal dates used in store() and in the checks.
    fl::application::setSystemLanguage("zh");
    setToday(2026, 3, 14);
  }
  // Takes the fixed date away again so that it does not outlast the test.
  void TearDown() override { SetTodaySource({}); }
  void setToday(int y, int m, int d) {
    // The parts are captured by value because the source is called long after setToday() has
    // returned.
    SetTodaySource([=] { return date(y, m, d); });
  }
  /// Stored sign-in state before the game starts: days collected, signed on "today" or not.
  void store(int days, bool signedToday) {
    prefs().setInt("hasSignDays", days);
    // Signing counts as done today when the stored text equals today's text. Call this after the
    // date and the language are set, since TodayDateText() depends on both.
    prefs().setString("lastSignTime", signedToday ? TodayDateText() : "2026年3月1日");
  }
  void boot() {
    // Qualified because this boot() hides the inherited one; without the qualifier it would call
    // itself.
    GameWorldTest::boot();
    ASSERT_TRUE(ui);
    // Fetched again at each boot, since a new world has its own SignUI and the earlier pointer no
    // longer applies.
    sign = ui->signUI.get();
  }
  /// Boots and opens the sign-in from the menu's button (closing an automatic opening first).
  void openByButton() {
    boot();
    // BtnBack also clears isAutoOpen. Without this step a later sign-in would go back to the menu
    // instead of staying on the screen.
    if (sign->node()->activeSelf()) sign->BtnBack();
    ui->mainUI->btnSignUI();
    ASSERT_TRUE(sign->node()->activeSelf());
  }
  bool dayShows(int day, const char* child) {
    // Days count from 1 and dayNodes from 0, so day 7 is index 6. at() throws for a day outside
    // the list.
    return sign->dayNodes.at(day - 1)->find(child)->activeSelf();
  }
  /// The days whose child is shown, as a text like "1234".
  std::string daysShowing(const char* child) {
    std::string out;
    for (int k = 1; k <= 7; ++k)
      if (dayShows(k, child)) out += std::to_string(k);
    return out;
  }
  bool buttonsShown() { return sign->btnSigns->activeSelf(); }

  SignUI* sign = nullptr;
};

// When nothing has been signed today the current day is the one after those collected: 3 collected
// gives "4". Once signed today it stays on the last collected day, so 6 gives "6". With 7
// collected and no signing today there is no eighth day to mark, hence the empty text.
TEST_F(SignIn, DayDisplayFollowsTheStoredState) {
  struct Case {
    int days;
    bool signedToday;
    const char* current;    // days with "curBg"
    const char* collected;  // days with "HasGet"
    bool buttons;
  };
  for (Case c : {Case{0, false, "1", "", true}, Case{1, true, "1", "1", false},
                 Case{1, false, "2", "1", true}, Case{3, false, "4", "123", true},
                 Case{6, false, "7", "123456", true}, Case{6, true, "6", "123456", false},
                 Case{7, false, "", "1234567", false}, Case{7, true, "7", "1234567", false}}) {
    // A fresh world for each row, so that boot() starts from the values this row stores.
    fl::World w;
    store(c.days, c.signedToday);
    openByButton();
    SCOPED_TRACE(std::to_string(c.days) + (c.signedToday ? " signed today" : " not today"));
    EXPECT_EQ(daysShowing("curBg"), c.current);
    EXPECT_EQ(daysShowing("HasGet"), c.collected);
    EXPECT_EQ(buttonsShown(), c.buttons);
  }
}

TEST_F(SignIn, EachDayPaysItsRewardAndTwiceThatWithTheVideo) {
  // Indexed by day number; entry 0 is a filler that no day uses.
  const int reward[8] = {0, 300, 500, 800, 1000, 1500, 2000, 3000};
  for (int multiple : {1, 2}) {
    for (int day = 1; day <= 7; ++day) {
      fl::World w;
      // One day fewer collected, with an old date, makes exactly this day due.
      store(day - 1, false);
      prefs().setInt("ownGoldCoins", 40);
      openByButton();
      SCOPED_TRACE("day " + std::to_string(day) + " x" + std::to_string(multiple));
      EXPECT_EQ(sign->coins[day], reward[day]);
      const char* handler = multiple == 1 ? "btnSigns/btnSign" : "btnSigns/btnDoubleSign";
      // Goes through the real buttons, so the wiring from button to handler is covered as well as
      // the payment.
      ASSERT_TRUE(sign->node()->find(handler)->getComponent<fl::Button>()->click());
      // Day 3 with the video, for example, gives 40 + 800 * 2 = 1640. The 40 shows that the reward
      // is added to the balance and does not replace it.
      int coins = 40 + reward[day] * multiple;
      EXPECT_EQ(data->OwnGoldCoins(), coins);
      // The balance in memory, the stored one and the one on screen are checked separately,
      // because each could go stale without the others.
      EXPECT_EQ(prefs().getInt("ownGoldCoins", 0), coins);
      EXPECT_EQ(sign->goldCoinsTex->text(), std::to_string(coins));
      EXPECT_EQ(prefs().getInt("hasSignDays", 0), day);
      EXPECT_EQ(prefs().getString("lastSignTime", ""), "2026年3月14日");
      EXPECT_FALSE(buttonsShown()) << "until tomorrow";
      EXPECT_EQ(daysShowing("curBg"), std::to_string(day));
      EXPECT_TRUE(dayShows(day, "HasGet"));
      // A plain sign-in leaves the tip empty; only the doubled one announces itself.
      EXPECT_EQ(ui->tipsUI->text->text(), multiple == 2 ? "金币领取成功" : "");
      EXPECT_TRUE(sign->node()->activeSelf()) << "opened by the button: the screen stays";
    }
  }
}

// Signs day 7 for 3000 coins, then boots again a day later. Nothing is stored by hand in between,
// so the second half reads what BtnSign saved.
TEST_F(SignIn, SixDaysThenTheSeventhEndsTheSignInForGood) {
  store(6, false);
  openByButton();
  EXPECT_EQ(daysShowing("curBg"), "7");
  sign->BtnSign();
  EXPECT_EQ(data->OwnGoldCoins(), 3000);
  EXPECT_EQ(data->HasSignDays(), 7);
  // The next day: nothing is due, not by itself and not by the button.
  setToday(2026, 3, 15);
  // A new world stands for the next launch, while the settings carry over.
  fl::World next;
  boot();
  EXPECT_FALSE(sign->node()->activeSelf()) << "no automatic opening";
  EXPECT_TRUE(ui->mainUI->node()->activeSelf());
  ui->mainUI->btnSignUI();
  EXPECT_EQ(daysShowing("HasGet"), "1234567");
  EXPECT_EQ(daysShowing("curBg"), "");
  EXPECT_FALSE(buttonsShown());
}

// The last signing is stored as 1 March and today is 14 March. Day 3 is still the one paid, 800
// coins, although almost two weeks are missing.
TEST_F(SignIn, AMissedDayNeitherResetsNorSkips) {
  store(2, false);
  openByButton();
  sign->BtnSign();
  EXPECT_EQ(data->OwnGoldCoins(), 800) << "day 3's reward, whatever the gap";
  // The date moves on while the game keeps running; leaving and reopening the screen must pick up
  // the new day. Day 4 then adds 1000.
  setToday(2026, 4, 30);
  sign->BtnBack();
  ui->mainUI->btnSignUI();
  EXPECT_EQ(daysShowing("curBg"), "4");
  EXPECT_TRUE(buttonsShown());
  sign->BtnSign();
  EXPECT_EQ(data->OwnGoldCoins(), 800 + 1000);
  EXPECT_EQ(data->LastSignTime(), "2026年4月30日");
}

// Tries both handlers on an automatic opening, then signs once more on a screen opened by the
// button, to show that the return to the menu does not stick.
TEST_F(SignIn, AnAutomaticOpeningReturnsToTheMenuAfterSigning) {
  struct Case {
    bool doubled;
    int coins;
  };
  for (Case c : {Case{false, 300}, Case{true, 600}}) {
    fl::World w;
    // The first row ends with two days collected and more coins, so both values are reset before
    // the second row boots.
    store(0, false);
    prefs().setInt("ownGoldCoins", 0);
    boot();
    ASSERT_TRUE(sign->node()->activeSelf()) << "a due sign-in opens by itself";
    ASSERT_TRUE(sign->isAutoOpen);
    if (c.doubled)
      sign->BtnDoubleSign();
    else
      sign->BtnSign();
    EXPECT_EQ(data->OwnGoldCoins(), c.coins);
    EXPECT_FALSE(sign->node()->activeSelf());
    EXPECT_TRUE(ui->mainUI->node()->activeSelf());
    EXPECT_EQ(ui->mainUI->goldCoinsTex->text(), std::to_string(c.coins)) << "menu refreshed";
    EXPECT_FALSE(sign->isAutoOpen);
    // Opened by the button afterwards, the screen stays after a sign-in (the next day).
    setToday(2026, 3, 15);
    ui->mainUI->btnSignUI();
    sign->BtnSign();
    EXPECT_TRUE(sign->node()->activeSelf());
    setToday(2026, 3, 14);
  }
}

// Leaving without signing must clear the flag too, or a later opening by the button would still be
// treated as automatic. The day count stays 0, so going back costs the player nothing.
TEST_F(SignIn, BackFromAnAutomaticOpeningClearsIt) {
  store(0, false);
  boot();
  ASSERT_TRUE(sign->isAutoOpen);
  ASSERT_TRUE(sign->node()->find("btnBack")->getComponent<fl::Button>()->click());
  EXPECT_FALSE(sign->isAutoOpen);
  EXPECT_FALSE(sign->node()->activeSelf());
  EXPECT_TRUE(ui->mainUI->node()->activeSelf());
  EXPECT_EQ(data->HasSignDays(), 0) << "nothing collected";
}

// The two rows have different reasons for nothing being due: one was signed today with days left,
// the other has no days left although its date is old.
TEST_F(SignIn, AStrayPressWhenNothingIsDuePaysNothing) {
  struct Case {
    int days;
    bool signedToday;
  };
  for (Case c : {Case{2, true}, Case{7, false}}) {
    fl::World w;
    store(c.days, c.signedToday);
    prefs().setInt("ownGoldCoins", 10);
    openByButton();
    std::string last = data->LastSignTime();
    // The handlers are called directly because the buttons are hidden in this state. The check for
    // a due day therefore has to be in the handlers and cannot rest on the hidden buttons.
    sign->BtnSign();
    sign->BtnDoubleSign();
    EXPECT_EQ(data->OwnGoldCoins(), 10) << c.days;
    EXPECT_EQ(data->HasSignDays(), c.days);
    EXPECT_EQ(data->LastSignTime(), last);
    EXPECT_EQ(ui->tipsUI->text->text(), "") << "no success tip";
  }
}

// Two settings are at work: the date text follows the system language, the tip follows the game
// manager's language. Each row sets both.
TEST_F(SignIn, TheDateTextAndTheTipFollowTheLanguage) {
  struct Case {
    const char* system;
    Language language;
    const char* date;
    const char* tip;
  };
  for (Case c : {Case{"zh", Language::Chinese, "2026年3月14日", "金币领取成功"},
                 Case{"en", Language::English, "Saturday, March 14, 2026", "received success"}}) {
    fl::World w;
    fl::application::setSystemLanguage(c.system);
    store(0, false);
    openByButton();
    gm->language = c.language;
    sign->BtnDoubleSign();
    EXPECT_EQ(data->LastSignTime(), c.date);
    EXPECT_EQ(ui->tipsUI->text->text(), c.tip);
  }
  // The device's language changes the date text, so another sign-in becomes due.
  fl::World w;
  // The last row stored the date in English. Today's text is now "2026年3月14日", which does not
  // match it, so the same calendar day counts as unsigned.
  fl::application::setSystemLanguage("zh");
  openByButton();
  EXPECT_EQ(data->HasSignDays(), 1);
  EXPECT_TRUE(buttonsShown());
}

}  // namespace
}  // namespace flushline
