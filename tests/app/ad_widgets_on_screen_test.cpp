// Plays the built game with the kit's editor widgets on, at several phone and tablet shapes,
// and checks that every part of the banner, the floating icon and the menu's privacy and
// more-games widgets, close buttons included, lies wholly on the screen.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/headless_game.h"

namespace {

using fl::test::GameDump;

struct Shape {
  int w, h;
};

class AdWidgetsOnScreen : public ::testing::TestWithParam<Shape> {};

TEST_P(AdWidgetsOnScreen, EveryPartOfEveryWidgetLiesWhollyOnTheScreen) {
  Shape s = GetParam();
  fl::test::TempFolder dir("flushline-widgets-on-screen");
  GameDump d = fl::test::playGame(
      dir.path(), R"({"frame": 40, "quit": true})",
      "--set hasSignDays=int:7 --screen " + std::to_string(s.w) + "x" + std::to_string(s.h));
  ASSERT_TRUE(d.valid()) << d.output;
  int widgets = 0, parts = 0;
  for (auto& n : d.doc["nodes"]) {
    std::string path = n["path"];
    bool widget = path.rfind("Canvas/NativeIconAd(Clone)", 0) == 0 ||
                  path.rfind("Canvas/NativeBannerAd(Clone)", 0) == 0 ||
                  path.find("PrivacyWidget(Clone)") != std::string::npos ||
                  path.find("MoreGames") != std::string::npos;
    if (!widget || !n["activeInHierarchy"].get<bool>() || !n.contains("sprite") ||
        !n.contains("screenRect"))
      continue;
    float l, b, r, t;
    ASSERT_EQ(
        std::sscanf(n["screenRect"].get<std::string>().c_str(), "%f %f %f %f", &l, &b, &r, &t), 4);
    if (path.find('/', path.find("(Clone)")) == std::string::npos) ++widgets;
    ++parts;
    EXPECT_TRUE(l >= -0.5f && b >= -0.5f && r <= s.w + 0.5f && t <= s.h + 0.5f)
        << path << " at " << n["screenRect"] << " leaves the " << s.w << "x" << s.h << " screen";
  }
  EXPECT_GE(widgets, 3) << "the banner, the icon and the privacy widget show on the menu";
  EXPECT_GT(parts, widgets) << "their buttons are checked too";
}

INSTANTIATE_TEST_SUITE_P(Shapes, AdWidgetsOnScreen,
                         ::testing::Values(Shape{1080, 1920}, Shape{1080, 2340}, Shape{1536, 2048},
                                           Shape{720, 1280}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
