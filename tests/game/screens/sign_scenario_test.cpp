// Plays the built game headless through the daily sign-in: the automatic opening, the button,
// doubling, and the end after the seventh day.
#include "tests/support/headless_game.h"

namespace {

using fl::test::GameDump;

const std::string kSign = "Root/UICanvas/SignUI";
const std::string kMenu = "Root/UICanvas/MainUI";

/// The days (1..7) whose child is shown, as a text like "123".
std::string days(const GameDump& d, const std::string& child) {
  // Days are appended in rising order, so days 1 to 3 give "123", and an empty text means that no
  // day shows the child.
  std::string out;
  for (int k = 1; k <= 7; ++k)
    if (d.shown(kSign + "/days/dayItem" + std::to_string(k) + "/" + child))
      out += std::to_string(k);
  return out;
}

// The folder lasts for one test, so successive play() calls act as successive launches on one
// store.
class SignScenario : public ::testing::Test {
 protected:
  /// Plays the kit-off game: the doubled collection's video is granted at once.
  GameDump play(const std::string& events, const std::string& options = "") {
    return fl::test::playGame(folder.path(), events, "--kit off " + options);
  }
  fl::test::TempFolder folder{"flushline-sign"};
};

std::string press(int frame, const std::string& handler) {
  return R"({"frame": )" + std::to_string(frame) + R"(, "press": ")" + handler + R"("})";
}
std::string quit(int frame) {
  return R"({"frame": )" + std::to_string(frame) + R"(, "quit": true})";
}

// The first launch quits without signing, so the sign-in is still due and opens again in the
// second. The third finds the day already collected.
TEST_F(SignScenario, FirstRunSignsInFromTheAutomaticOpeningThenTheButtonShowsTheDayCollected) {
  GameDump opened = play(quit(3));
  ASSERT_TRUE(opened.valid()) << opened.output;
  EXPECT_TRUE(opened.shown(kSign)) << "due on a first run";
  EXPECT_EQ(days(opened, "curBg"), "1");
  EXPECT_EQ(days(opened, "HasGet"), "");
  EXPECT_TRUE(opened.shown(kSign + "/btnSigns"));
  EXPECT_EQ(opened.field(kSign + "/days/dayItem1/day1", "sprite"), "CN_signUI_day1");

  // No event opens the screen here: the press at frame 3 relies on the automatic opening being up
  // by then.
  GameDump signedIn = play(press(3, "BtnSign") + "," + quit(5));
  EXPECT_EQ(signedIn.setting("ownGoldCoins"), "300");
  EXPECT_EQ(signedIn.setting("hasSignDays"), "1");
  // The stored date text depends on the day the test runs, so the check is just that something was
  // written.
  EXPECT_NE(signedIn.setting("lastSignTime"), "absent");
  EXPECT_FALSE(signedIn.shown(kSign)) << "an automatic opening returns to the menu";
  EXPECT_TRUE(signedIn.shown(kMenu));
  EXPECT_EQ(signedIn.field(kMenu + "/coins/goldCoinsTex", "text"), "300");

  // The same day: no automatic opening; the button shows day 1 collected and no buttons.
  GameDump again = play(press(3, "btnSignUI") + "," + quit(5));
  EXPECT_TRUE(again.shown(kSign));
  EXPECT_EQ(days(again, "HasGet"), "1");
  EXPECT_EQ(days(again, "curBg"), "1");
  EXPECT_FALSE(again.shown(kSign + "/btnSigns"));
  EXPECT_EQ(again.setting("ownGoldCoins"), "300");
}

// Starting from 5 coins, the seventh day's 3000 doubled gives 5 + 2 * 3000 = 6005. The stored
// "yesterday" need not be a real date; it just has to differ from today's date text.
TEST_F(SignScenario, SixDaysThenTheDoubledSeventhAndNeverAgain) {
  GameDump seventh = play(press(3, "BtnDoubleSign") + "," + quit(5),
                          "--set hasSignDays=int:6 --set lastSignTime=string:yesterday "
                          "--set ownGoldCoins=int:5 --platform android --lang en");
  ASSERT_TRUE(seventh.valid()) << seventh.output;
  EXPECT_EQ(seventh.setting("ownGoldCoins"), "6005");
  EXPECT_EQ(seventh.setting("hasSignDays"), "7");
  EXPECT_EQ(seventh.field("Root/UICanvas/TipsUI/tipTex", "text"), "received success");
  EXPECT_TRUE(seventh.shown(kMenu));

  // The date is set back to a text that is not today's, so the sign-in would be due if the count
  // of seven did not stop it.
  GameDump after = play(quit(3), "--set lastSignTime=string:yesterday");
  EXPECT_FALSE(after.shown(kSign)) << "seven collected: no automatic opening, any day";
  GameDump byButton = play(press(3, "btnSignUI") + "," + quit(5));
  EXPECT_EQ(days(byButton, "HasGet"), "1234567");
  EXPECT_FALSE(byButton.shown(kSign + "/btnSigns"));
}

// BtnBack at frame 3 closes the automatic opening. The screen signed on at frame 5 was thus opened
// by the button at frame 4, which is the case that does not return to the menu.
TEST_F(SignScenario, OpenedByTheButtonTheScreenStaysAfterSigning) {
  GameDump d = play(press(3, "BtnBack") + "," + press(4, "btnSignUI") + "," + press(5, "BtnSign") +
                    "," + quit(7));
  ASSERT_TRUE(d.valid()) << d.output;
  EXPECT_TRUE(d.shown(kSign));
  EXPECT_FALSE(d.shown(kMenu));
  EXPECT_EQ(d.setting("hasSignDays"), "1");
  EXPECT_EQ(days(d, "HasGet"), "1");
}

}  // namespace
