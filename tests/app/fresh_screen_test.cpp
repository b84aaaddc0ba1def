// A double tap on the auto-opened sign-in's Collect: the first tap signs and goes back to the
// menu, the second lands on the menu the player has not seen yet (in the same frame, or a few
// frames later as a finger's double tap does) and starts nothing; a later tap starts the level.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/headless_game.h"

namespace {

using fl::test::GameDump;

GameDump readDump(const std::filesystem::path& file) {
  std::ifstream in(file);
  GameDump d;
  d.doc = nlohmann::json::parse(in, nullptr, false);
  return d;
}

TEST(FreshScreen, TheSecondTapOfADoubleTapOnCollectStartsNoLevel) {
  fl::test::TempFolder dir("flushline-fresh-screen");
  auto same = dir.path() / "same.json";
  const std::string sign = "Root/UICanvas/SignUI/btnSigns/btnSign";
  const std::string mode = "Root/UICanvas/MainUI/pveMode/btnPvE";
  GameDump end = fl::test::playGame(
      dir.path(), R"({"frame": 40, "click": ")" + sign + R"("}, {"frame": 40, "click": ")" + mode +
                      R"("}, {"frame": 45, "dump": ")" + same.string() +
                      R"("}, {"frame": 46, "click": ")" + mode +
                      R"("}, {"frame": 60, "quit": true})");
  ASSERT_TRUE(end.valid()) << end.output;
  GameDump afterDouble = readDump(same);
  ASSERT_TRUE(afterDouble.valid());
  EXPECT_EQ(afterDouble.setting("hasSignDays"), "1") << "the first tap signed";
  EXPECT_TRUE(afterDouble.shown("Root/UICanvas/MainUI"));
  EXPECT_FALSE(afterDouble.shown("Root/UICanvas/GameUI")) << "the second tap started nothing";
  EXPECT_NE(end.output.find("was shown this frame"), std::string::npos) << end.output;
  EXPECT_TRUE(end.shown("Root/UICanvas/GameUI")) << "a frame later the menu takes the tap";
}

// The finger's double tap, 6 frames (0.1 s) apart, where Collect and the cut-mode button of the
// menu behind it overlap (screen pixels at 1080x1920).
TEST(FreshScreen, AFingersDoubleTapOnCollectStartsNoLevel) {
  fl::test::TempFolder dir("flushline-fresh-screen-finger");
  auto after = dir.path() / "after.json";
  auto tap = [](int frame) {
    std::string at = R"(, "screen": [400, 380]})";
    return R"({"frame": )" + std::to_string(frame) + R"(, "pointer": "down")" + at +
           R"(, {"frame": )" + std::to_string(frame + 1) + R"(, "pointer": "up")" + at;
  };
  GameDump end = fl::test::playGame(
      dir.path(), tap(40) + ", " + tap(47) + R"(, {"frame": 70, "dump": ")" + after.string() +
                      R"("}, )" + tap(80) + R"(, {"frame": 100, "quit": true})");
  ASSERT_TRUE(end.valid()) << end.output;
  GameDump afterDouble = readDump(after);
  ASSERT_TRUE(afterDouble.valid());
  EXPECT_EQ(afterDouble.setting("hasSignDays"), "1") << "the first tap signed";
  EXPECT_TRUE(afterDouble.shown("Root/UICanvas/MainUI"));
  EXPECT_FALSE(afterDouble.shown("Root/UICanvas/GameUI")) << "the second tap started nothing";
  EXPECT_TRUE(end.shown("Root/UICanvas/GameUI")) << "a deliberate tap later starts the level";
}

}  // namespace
