// Plays the built game in both languages and checks that the words of every wide button with
// an icon at its left end (Next, Replay, +200 Coins, Skip on the result screen; Collect and
// Double on the sign-in) lie right of the icon and inside the button's body, so no word runs
// into its icon or over the round right end.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "tests/support/headless_game.h"
#include "tests/support/screen_rect.h"

namespace {

using fl::test::GameDump;

using fl::test::PixelRect;
using fl::test::screenRect;

// The wide button pictures are 392 px wide; the icon reaches 121 px from the left edge and the
// body ends 12 px before the right edge.
const std::set<std::string> kIconButtons = {"btnNext", "btnReplay", "btnDouble", "btnSkipWide",
                                            "btnCollect"};
constexpr float kPictureWidth = 392, kIconRight = 121, kBodyRightMargin = 12;

// Checks every shown icon button under `screen` and returns how many labels it checked.
int checkLabels(const GameDump& d, const std::string& screen) {
  int checked = 0;
  for (auto& button : d.doc["nodes"]) {
    std::string path = button["path"];
    if (path.rfind(screen + "/", 0) != 0 || !button["activeInHierarchy"].get<bool>() ||
        !button.contains("sprite") || !kIconButtons.count(button["sprite"].get<std::string>()))
      continue;
    PixelRect bRect;
    if (!screenRect(button, bRect)) {
      ADD_FAILURE() << path << " has no screen rect";
      continue;
    }
    float k = (bRect.r - bRect.l) / kPictureWidth;
    for (auto& label : d.doc["nodes"]) {
      std::string lp = label["path"];
      if (lp.rfind(path + "/", 0) != 0 || !label["activeInHierarchy"].get<bool>() ||
          !label.contains("sprite"))
        continue;
      PixelRect lRect;
      if (!screenRect(label, lRect)) {
        ADD_FAILURE() << lp << " has no screen rect";
        continue;
      }
      SCOPED_TRACE(lp + " (" + label["sprite"].get<std::string>() + ") " +
                   label["screenRect"].get<std::string>() + " in " +
                   button["screenRect"].get<std::string>());
      EXPECT_GE(lRect.l, bRect.l + kIconRight * k) << "the words run into the icon";
      EXPECT_LE(lRect.r, bRect.r - kBodyRightMargin * k) << "the words run over the right end";
      EXPECT_GE(lRect.b, bRect.b);
      EXPECT_LE(lRect.t, bRect.t);
      ++checked;
    }
  }
  return checked;
}

// A won draw-path level 1 (with the sign-in that opens by itself on a first start) and a lost
// level 2 (the two paths cross, the characters meet).
const char* kWinScript = R"({"frame": 40, "dump": "sign.json"},
  {"frame": 41, "click": "Root/UICanvas/SignUI/btnBack"},
  {"frame": 42, "click": "Root/UICanvas/MainUI/pvpMode/btnPvP"},
  {"frame": 71, "pointer": "down", "world": [-2.5, -3.0]},
  {"frame": 73, "pointer": "move", "world": [0, 0]},
  {"frame": 75, "pointer": "move", "world": [2.5, 2.8]},
  {"frame": 76, "pointer": "up", "world": [2.5, 2.8]},
  {"frame": 400, "dump": "result.json"})";
const char* kLossScript = R"({"frame": 40, "click": "Root/UICanvas/MainUI/pvpMode/btnPvP"},
  {"frame": 71, "pointer": "down", "world": [-3, -4]},
  {"frame": 73, "pointer": "move", "world": [1, -2.4]},
  {"frame": 75, "pointer": "move", "world": [-3, 3.8]},
  {"frame": 76, "pointer": "up", "world": [-3, 3.8]},
  {"frame": 79, "pointer": "down", "world": [3, -4]},
  {"frame": 81, "pointer": "move", "world": [-1, -2.4]},
  {"frame": 83, "pointer": "move", "world": [3, 3.8]},
  {"frame": 84, "pointer": "up", "world": [3, 3.8]},
  {"frame": 400, "dump": "result.json"})";

GameDump readDump(const std::filesystem::path& file) {
  GameDump d;
  std::ifstream in(file);
  d.doc = nlohmann::json::parse(in, nullptr, false);
  return d;
}

class ButtonLabels : public ::testing::TestWithParam<std::string> {};

TEST_P(ButtonLabels, TheWordsOfEveryIconButtonSitRightOfTheIconAndInsideTheButton) {
  const std::string options = "--platform android --kit off --lang " + GetParam();
  fl::test::TempFolder win("flushline-labels-win"), loss("flushline-labels-loss");
  auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(win.path());
  GameDump winRun = fl::test::playGame(win.path(), kWinScript, options);
  std::filesystem::current_path(loss.path());
  GameDump lossRun = fl::test::playGame(loss.path(), kLossScript,
                                        options + " --set hasSignDays=int:7 --set curPvPLev=int:2");
  std::filesystem::current_path(cwd);

  GameDump sign = readDump(win.path() / "sign.json");
  ASSERT_TRUE(sign.shown("Root/UICanvas/SignUI")) << winRun.output;
  EXPECT_EQ(checkLabels(sign, "Root/UICanvas/SignUI"), 2) << "Collect and Double";

  GameDump won = readDump(win.path() / "result.json");
  ASSERT_TRUE(won.shown("Root/UICanvas/GameOverUI/winPanel")) << winRun.output;
  EXPECT_EQ(checkLabels(won, "Root/UICanvas/GameOverUI"), 3) << "Next, +200 Coins and Skip";

  GameDump lost = readDump(loss.path() / "result.json");
  ASSERT_TRUE(lost.shown("Root/UICanvas/GameOverUI/failPanel")) << lossRun.output;
  EXPECT_EQ(checkLabels(lost, "Root/UICanvas/GameOverUI"), 3) << "Replay, +200 Coins and Skip";
}

INSTANTIATE_TEST_SUITE_P(Languages, ButtonLabels, ::testing::Values("zh", "en"),
                         [](const auto& info) { return info.param; });

}  // namespace
