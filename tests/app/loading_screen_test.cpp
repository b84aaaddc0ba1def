// The first screen a player sees: the project loading screen draws before any bundle is
// loaded (the mini-game flavour without an asset server waits on it for good), with the game's
// own pictures from the built-in resources, in the player's language.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/render/bitmap.h"
#include "engine/render/png.h"
#include "tests/support/headless_game.h"
#include "tests/support/screen_rect.h"

namespace {

namespace fs = std::filesystem;

struct LanguageCase {
  const char* lang;
  const char* title;
  const char* loading;
};

class LoadingScreen : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(LoadingScreen, ShowsTheGamesPicturesBeforeAnyBundle) {
  const LanguageCase& c = GetParam();
  fl::test::TempFolder dir("flushline-loading");
  std::string shot = (dir.path() / "loading.png").string();
  fl::test::GameDump d = fl::test::playGame(
      dir.path(), R"({"frame": 10, "screenshot": ")" + shot + R"("}, {"frame": 10, "quit": true})",
      std::string("--platform wechat --lang ") + c.lang);
  ASSERT_TRUE(d.valid()) << d.output;
  const std::string screen = "GameStart/UICanvas/ProjectLoadingUI";
  ASSERT_TRUE(d.shown(screen)) << "no bundle has come: still loading";
  EXPECT_EQ(d.field(screen + "/bg", "sprite"), "bg_menu");
  EXPECT_EQ(d.field(screen + "/title", "sprite"), c.title);
  EXPECT_EQ(d.field(screen + "/txtLoading", "sprite"), c.loading);
  EXPECT_EQ(d.output.find("no built-in picture"), std::string::npos) << d.output;

  // The pictures are drawn: the man's booth is blue, the woman's pink, over the sky.
  std::ifstream in(shot, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  auto pixels = fl::png::decode(bytes.str(), shot);
  ASSERT_TRUE(pixels);
  for (const char* booth : {"manToilet", "womanToilet"}) {
    fl::test::PixelRect r;
    ASSERT_TRUE(fl::test::screenRect(*d.node(screen + "/" + booth), r)) << booth;
    // A point on the booth's coloured side, a fifth in from its left edge, at mid height.
    fl::Color p =
        pixels->pixel(int(r.l + (r.r - r.l) * 0.12f), pixels->height() - int((r.b + r.t) / 2));
    bool man = std::string(booth) == "manToilet";
    EXPECT_TRUE(man ? p.b > p.r + 0.3f : p.r > p.b + 0.1f && p.r > p.g + 0.3f)
        << booth << ": " << p.r << " " << p.g << " " << p.b;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Languages, LoadingScreen,
    ::testing::Values(LanguageCase{"zh", "CN_mainUI_title", "CN_loadingUI_txtLoading"},
                      LanguageCase{"en", "EN_mainUI_title", "EN_loadingUI_txtLoading"}),
    [](const auto& info) { return std::string(info.param.lang); });

}  // namespace
