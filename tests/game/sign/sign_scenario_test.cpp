// Plays the built game headless through the daily sign-in: the automatic opening, the button,
// doubling, and the end after the seventh day.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// Each play() is a separate run of the game, and runs within a test share one data folder. A test
// can therefore sign in during one run and check in the next what was remembered.
class SignScenario : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name give each test its own folder, and emptying it makes the first
    // play() a true first run with nothing saved.
    dir = fs::temp_directory_path() /
          ("flushline-signplay-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  /// Runs the game with `events` (frames from 1) and returns the dump written at the end.
  json play(const std::string& events, const std::string& options = "") {
    std::string script = (dir / "script.json").string();
    std::string dumpFile = (dir / "dump.json").string();
    // The temporary stream is closed when the statement ends, so the game finds a complete script.
    std::ofstream(script) << R"({"events": [)" << events << "]}";
    std::string cmd = std::string(FLUSHLINE_BIN) + " --headless --script " + script +
                      " --data-dir " + (dir / "data").string() + " --dump-on-exit " + dumpFile +
                      " " + options + " 2>&1";
    // Cleared for each run, so a failure message shows the output of the latest game only.
    output.clear();
    FILE* p = popen(cmd.c_str(), "r");
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) output.append(buf, n);
    // The loop above reads until the game closes its output, and pclose() then collects the exit
    // status, which must be 0.
    EXPECT_EQ(pclose(p), 0) << output;
    std::ifstream in(dumpFile);
    return json::parse(in, nullptr, false);
  }
  static const json& node(const json& dump, const std::string& path) {
    static const json none = json::object();
    for (auto& n : dump["nodes"])
      if (n["path"] == path) return n;
    return none;
  }
  static bool shown(const json& dump, const std::string& path) {
    const json& n = node(dump, path);
    // A node missing from the dump has no such key and counts as hidden, as does one whose
    // ancestor is inactive.
    return n.contains("activeInHierarchy") && n["activeInHierarchy"].get<bool>();
  }
  static std::string setting(const json& dump, const std::string& key) {
    auto& s = dump["settings"];
    return s.contains(key) ? s[key]["value"].dump() : "absent";
  }
  /// The days (1..7) whose child is shown, as a text like "123".
  static std::string days(const json& dump, const std::string& child) {
    // Days are added in rising order, so the results compare as text: "1" for the first day alone,
    // "1234567" for a full week, and an empty text for none.
    std::string out;
    for (int k = 1; k <= 7; ++k)
      if (shown(dump, kSign + "/days/dayItem" + std::to_string(k) + "/" + child))
        out += std::to_string(k);
    return out;
  }
  // Inline static members, since the static days() needs the path without a fixture object.
  static inline const std::string kSign = "Root/UICanvas/SignUI";
  static inline const std::string kMenu = "Root/UICanvas/MainUI";
  fs::path dir;
  std::string output;
};

std::string press(int frame, const std::string& handler) {
  return R"({"frame": )" + std::to_string(frame) + R"(, "press": ")" + handler + R"("})";
}
std::string quit(int frame) {
  return R"({"frame": )" + std::to_string(frame) + R"(, "quit": true})";
}

TEST_F(SignScenario, FirstRunSignsInFromTheAutomaticOpeningThenTheButtonShowsTheDayCollected) {
  // No input at all, only a quit, so the screen can be open only because the game opened it.
  json opened = play(quit(3));
  ASSERT_FALSE(opened.is_discarded()) << output;
  EXPECT_TRUE(shown(opened, kSign)) << "due on a first run";
  // curBg marks the day whose turn it is, and HasGet the days already collected.
  EXPECT_EQ(days(opened, "curBg"), "1");
  EXPECT_EQ(days(opened, "HasGet"), "");
  EXPECT_TRUE(shown(opened, kSign + "/btnSigns"));
  EXPECT_EQ(node(opened, kSign + "/days/dayItem1/day1")["sprite"], "CN_signUI_day1");

  // The run before quit without signing, so day 1 is still due and the screen opens by itself
  // again. Signing pays 300.
  json signedIn = play(press(3, "BtnSign") + "," + quit(5));
  EXPECT_EQ(setting(signedIn, "ownGoldCoins"), "300");
  EXPECT_EQ(setting(signedIn, "hasSignDays"), "1");
  EXPECT_NE(setting(signedIn, "lastSignTime"), "absent");
  EXPECT_FALSE(shown(signedIn, kSign)) << "an automatic opening returns to the menu";
  EXPECT_TRUE(shown(signedIn, kMenu));
  EXPECT_EQ(node(signedIn, kMenu + "/coins/goldCoinsTex")["text"], "300");

  // The same day: no automatic opening; the button shows day 1 collected and no buttons.
  json again = play(press(3, "btnSignUI") + "," + quit(5));
  EXPECT_TRUE(shown(again, kSign));
  EXPECT_EQ(days(again, "HasGet"), "1");
  // The mark stays on day 1 after collecting and does not move on to day 2 within the same day.
  EXPECT_EQ(days(again, "curBg"), "1");
  EXPECT_FALSE(shown(again, kSign + "/btnSigns"));
  EXPECT_EQ(setting(again, "ownGoldCoins"), "300");
}

TEST_F(SignScenario, SixDaysThenTheDoubledSeventhAndNeverAgain) {
  // The seventh day pays 3000, doubled to 6000, on top of the 5 coins set here. The stored sign
  // time is the plain text "yesterday", and the day still counts as due.
  json seventh = play(press(3, "BtnDoubleSign") + "," + quit(5),
                      "--set hasSignDays=int:6 --set lastSignTime=string:yesterday "
                      "--set ownGoldCoins=int:5 --platform android --lang en");
  ASSERT_FALSE(seventh.is_discarded()) << output;
  EXPECT_EQ(setting(seventh, "ownGoldCoins"), "6005");
  EXPECT_EQ(setting(seventh, "hasSignDays"), "7");
  EXPECT_EQ(node(seventh, "Root/UICanvas/TipsUI/tipTex")["text"], "received success");
  EXPECT_TRUE(shown(seventh, kMenu));

  // The last sign time is set back again, so having signed today cannot be what keeps the screen
  // closed. Only the count of seven is left as the reason.
  json after = play(quit(3), "--set lastSignTime=string:yesterday");
  EXPECT_FALSE(shown(after, kSign)) << "seven collected: no automatic opening, any day";
  json byButton = play(press(3, "btnSignUI") + "," + quit(5));
  EXPECT_EQ(days(byButton, "HasGet"), "1234567");
  EXPECT_FALSE(shown(byButton, kSign + "/btnSigns"));
}

TEST_F(SignScenario, OpenedByTheButtonTheScreenStaysAfterSigning) {
  // BtnBack first leaves the automatic opening, then the button opens the screen anew. After
  // signing, that way of opening decides that the screen stays rather than returning to the menu.
  json d = play(press(3, "BtnBack") + "," + press(4, "btnSignUI") + "," + press(5, "BtnSign") +
                "," + quit(7));
  ASSERT_FALSE(d.is_discarded()) << output;
  EXPECT_TRUE(shown(d, kSign));
  EXPECT_FALSE(shown(d, kMenu));
  EXPECT_EQ(setting(d, "hasSignDays"), "1");
  EXPECT_EQ(days(d, "HasGet"), "1");
}

}  // namespace
