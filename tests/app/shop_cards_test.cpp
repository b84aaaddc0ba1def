// Opens the skin shop's two pages at a phone and a tablet shape and checks that every card lies
// inside the panel's inner frame with a margin, so no card's outline runs into the frame's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <tuple>

#include "tests/support/headless_game.h"
#include "tests/support/screen_rect.h"

namespace {

using fl::test::GameDump;

using fl::test::PixelRect;
using fl::test::screenRect;

struct Shape {
  int w, h;
};

// The panel picture's inner frame ends 43 px inside its edges; a card's picture has 6 px of
// empty border. Both at the design's scale.
constexpr float kFrame = 43, kCardBorder = 6, kMargin = 8;

int checkCards(const GameDump& d, const std::string& list, float scale) {
  PixelRect panel;
  const nlohmann::json* p = d.node("Root/UICanvas/SkinUI/lists/panel");
  if (!p || !screenRect(*p, panel)) {
    ADD_FAILURE() << "no shop panel";
    return 0;
  }
  int cards = 0;
  const float in = (kFrame + kMargin - kCardBorder) * scale;
  for (auto& n : d.doc["nodes"]) {
    std::string path = n["path"];
    PixelRect c;
    if (path.rfind(list + "/", 0) != 0 || path.find('/', list.size() + 1) != std::string::npos ||
        !n["activeInHierarchy"].get<bool>() || !screenRect(n, c))
      continue;
    ++cards;
    EXPECT_TRUE(c.l >= panel.l + in && c.r <= panel.r - in && c.b >= panel.b + in &&
                c.t <= panel.t - in)
        << path << " " << n["screenRect"] << " runs into the frame of the panel "
        << (*p)["screenRect"];
  }
  return cards;
}

class ShopCards : public ::testing::TestWithParam<Shape> {};

TEST_P(ShopCards, EveryCardLiesInsideThePanelsInnerFrame) {
  Shape s = GetParam();
  fl::test::TempFolder dir("flushline-shop-cards");
  auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  GameDump run =
      fl::test::playGame(dir.path(),
                         R"({"frame": 40, "click": "Root/UICanvas/MainUI/Btns/btnSkinShop"},
         {"frame": 50, "dump": "skins.json"},
         {"frame": 51, "click": "Root/UICanvas/SkinUI/tabs/tabToilet"},
         {"frame": 60, "dump": "toilets.json"})",
                         "--kit off --set hasSignDays=int:7 --screen " + std::to_string(s.w) + "x" +
                             std::to_string(s.h));
  std::filesystem::current_path(cwd);
  const float scale = std::min(s.w / 1080.0f, s.h / 1920.0f);
  for (auto [file, list, count] :
       {std::tuple{"skins.json", "Root/UICanvas/SkinUI/lists/skinList", 7},
        std::tuple{"toilets.json", "Root/UICanvas/SkinUI/lists/toiletList", 6}}) {
    SCOPED_TRACE(file);
    GameDump d;
    std::ifstream in(dir.path() / file);
    d.doc = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(d.shown(list)) << run.output;
    EXPECT_EQ(checkCards(d, list, scale), count);
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShopCards, ::testing::Values(Shape{1080, 2340}, Shape{1536, 2048}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
