// Plays the built game with the kit's editor widgets on, at several phone and tablet shapes,
// and checks that the floating icon (its corner at the top right) and the banner (its strip at
// the bottom) never lie over what the player uses: the buttons of the menu, the shop, the
// sign-in, the result and both modes' in-game screens, the level plate, the cut counters and
// the shop's and the sign-in's panels.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/headless_game.h"
#include "tests/support/screen_rect.h"

namespace {

namespace fs = std::filesystem;
using fl::test::GameDump;
using fl::test::PixelRect;
using fl::test::screenRect;

struct Shape {
  int w, h;
};

// Each screen in turn: its dump file and the node paths a widget must never cover, besides
// every active button under the screen.
struct Screen {
  const char* dump;
  const char* path;
  std::vector<std::string> panels;
  std::vector<std::string> whenShown = {};  // only some levels show them
};
const std::vector<Screen> kScreens = {
    {"menu.json", "Root/UICanvas/MainUI", {}},
    {"shop.json", "Root/UICanvas/SkinUI", {"Root/UICanvas/SkinUI/lists/panel"}},
    {"sign.json", "Root/UICanvas/SignUI", {"Root/UICanvas/SignUI/panel"}},
    {"draw.json", "Root/UICanvas/GameUI", {"Root/UICanvas/GameUI/top/levelPlate"}},
    {"cut.json",
     "Root/UICanvas/GameUI",
     {"Root/UICanvas/GameUI/top/levelPlate", "Root/UICanvas/GameUI/cutObj/cutCounterBg"},
     {"Root/UICanvas/GameUI/countDownObj/countDownBg"}},
};

const char* kScript = R"({"frame": 40, "dump": "menu.json"},
  {"frame": 41, "click": "Root/UICanvas/MainUI/Btns/btnSkinShop"},
  {"frame": 50, "dump": "shop.json"},
  {"frame": 51, "click": "Root/UICanvas/SkinUI/btnBack"},
  {"frame": 52, "click": "Root/UICanvas/MainUI/Btns/btnSignUI"},
  {"frame": 60, "dump": "sign.json"},
  {"frame": 61, "click": "Root/UICanvas/SignUI/btnBack"},
  {"frame": 62, "click": "Root/UICanvas/MainUI/pvpMode/btnPvP"},
  {"frame": 90, "dump": "draw.json"},
  {"frame": 91, "click": "Root/UICanvas/GameUI/Btns/btnBack"},
  {"frame": 92, "click": "Root/UICanvas/MainUI/pveMode/btnPvE"},
  {"frame": 130, "dump": "cut.json"})";

class AdWidgetPlaces : public ::testing::TestWithParam<Shape> {};

TEST_P(AdWidgetPlaces, TheIconAndTheBannerNeverCoverButtonsCountersOrPanels) {
  Shape s = GetParam();
  fl::test::TempFolder dir("flushline-widgets");
  fs::path cwd = fs::current_path();
  fs::current_path(dir.path());
  GameDump run = fl::test::playGame(
      dir.path(), kScript,
      "--set hasSignDays=int:7 --screen " + std::to_string(s.w) + "x" + std::to_string(s.h));
  fs::current_path(cwd);
  for (const Screen& screen : kScreens) {
    SCOPED_TRACE(screen.dump);
    GameDump d;
    std::ifstream in(dir.path() / screen.dump);
    d.doc = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(d.shown(screen.path)) << run.output;
    std::vector<std::pair<std::string, PixelRect>> widgets;
    for (const char* w : {"Canvas/NativeIconAd(Clone)", "Canvas/NativeBannerAd(Clone)"}) {
      PixelRect r;
      if (d.shown(w) && screenRect(*d.node(w), r)) widgets.push_back({w, r});
    }
    ASSERT_EQ(widgets.size(), 2u) << "both widgets show on every one of these screens";
    std::vector<std::string> kept = screen.panels;
    for (const std::string& path : screen.whenShown)
      if (d.shown(path)) kept.push_back(path);
    for (auto& n : d.doc["nodes"]) {
      std::string path = n["path"];
      if (path.rfind(std::string(screen.path) + "/", 0) != 0 || !n["activeInHierarchy"].get<bool>())
        continue;
      for (auto& c : n["components"])
        if (c == "Button") kept.push_back(path);
    }
    for (const std::string& path : kept) {
      const nlohmann::json* n = d.node(path);
      ASSERT_TRUE(n && (*n)["activeInHierarchy"].get<bool>()) << path;
      PixelRect r;
      ASSERT_TRUE(screenRect(*n, r)) << path;
      for (auto& [name, w] : widgets)
        EXPECT_FALSE(w.overlaps(r)) << name << " covers " << path << ": " << (*n)["screenRect"]
                                    << " under " << (*d.node(name))["screenRect"];
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, AdWidgetPlaces,
                         ::testing::Values(Shape{1080, 1920}, Shape{1080, 2340}, Shape{1536, 2048},
                                           Shape{720, 1280}, Shape{1080, 2520}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
