// Plays cut level 1 in both languages at several phone and tablet shapes and checks that nothing
// of the in-game screen's top lies over anything else there: each button with its words, the
// level plate with its digits, the cut counter (before the cut) and the countdown clock (when
// the character walks, after the cut).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tests/support/headless_game.h"

namespace {

using fl::test::GameDump;

struct PixelRect {
  float l = 0, b = 0, r = 0, t = 0;
  bool overlaps(const PixelRect& o) const { return l < o.r && o.l < r && b < o.t && o.b < t; }
  // Every sprite has 6 px of empty border (at the design's scale); a pixel more for the
  // outline's soft edge.
  PixelRect drawn(float scale) const {
    float m = 7 * scale;
    return {l + m, b + m, r - m, t - m};
  }
};

bool screenRect(const nlohmann::json& node, PixelRect& out) {
  return node.contains("screenRect") &&
         std::sscanf(node["screenRect"].get<std::string>().c_str(), "%f %f %f %f", &out.l, &out.b,
                     &out.r, &out.t) == 4;
}

struct Case {
  int w, h;
  const char* lang;
};

// The groups of the top: a node and every picture under it belong together.
const std::vector<std::string> kGroups = {"Root/UICanvas/GameUI/Btns/btnRePlay",
                                          "Root/UICanvas/GameUI/Btns/btnBack",
                                          "Root/UICanvas/GameUI/Btns/btnTip",
                                          "Root/UICanvas/GameUI/Btns/btnSkip",
                                          "Root/UICanvas/GameUI/top",
                                          "Root/UICanvas/GameUI/cutObj",
                                          "Root/UICanvas/GameUI/countDownObj"};

const char* kScript = R"({"frame": 40, "click": "Root/UICanvas/MainUI/pveMode/btnPvE"},
  {"frame": 80, "dump": "cutting.json"},
  {"frame": 81, "pointer": "down", "world": [-3.0, 0.0]},
  {"frame": 83, "pointer": "move", "world": [-3.0, -1.0]},
  {"frame": 85, "pointer": "move", "world": [-3.0, -2.0]},
  {"frame": 86, "pointer": "up", "world": [-3.0, -2.0]},
  {"frame": 320, "dump": "walking.json"})";

// Checks that no shown picture of one group lies over one of another group.
void checkTop(const GameDump& d, float scale) {
  std::map<std::string, std::vector<std::pair<std::string, PixelRect>>> pictures;
  for (auto& n : d.doc["nodes"]) {
    std::string path = n["path"];
    if (!n["activeInHierarchy"].get<bool>() || !n.contains("sprite")) continue;
    for (const std::string& g : kGroups) {
      PixelRect r;
      if ((path == g || path.rfind(g + "/", 0) == 0) && screenRect(n, r))
        pictures[g].push_back({path, r.drawn(scale)});
    }
  }
  EXPECT_GE(pictures.size(), 6u) << "four buttons, the plate and a counter";
  for (size_t i = 0; i < kGroups.size(); ++i)
    for (size_t j = i + 1; j < kGroups.size(); ++j)
      for (auto& [a, ra] : pictures[kGroups[i]])
        for (auto& [b, rb] : pictures[kGroups[j]])
          EXPECT_FALSE(ra.overlaps(rb)) << a << " " << (*d.node(a))["screenRect"] << " lies over "
                                        << b << " " << (*d.node(b))["screenRect"];
}

GameDump readDump(const std::filesystem::path& file) {
  GameDump d;
  std::ifstream in(file);
  d.doc = nlohmann::json::parse(in, nullptr, false);
  return d;
}

class InGameTop : public ::testing::TestWithParam<Case> {};

TEST_P(InGameTop, ButtonsPlateCounterAndCountdownNeverOverlap) {
  Case c = GetParam();
  fl::test::TempFolder dir("flushline-top");
  auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  GameDump run = fl::test::playGame(dir.path(), kScript,
                                    "--platform android --kit off --set hasSignDays=int:7 --lang " +
                                        std::string(c.lang) + " --screen " + std::to_string(c.w) +
                                        "x" + std::to_string(c.h));
  std::filesystem::current_path(cwd);
  const float scale = std::min(c.w / 1080.0f, c.h / 1920.0f);  // the canvas's scale
  GameDump cutting = readDump(dir.path() / "cutting.json");
  ASSERT_TRUE(cutting.shown("Root/UICanvas/GameUI/cutObj")) << run.output;
  {
    SCOPED_TRACE("cutting");
    checkTop(cutting, scale);
  }
  GameDump walking = readDump(dir.path() / "walking.json");
  ASSERT_TRUE(walking.shown("Root/UICanvas/GameUI/countDownObj")) << run.output;
  SCOPED_TRACE("walking");
  checkTop(walking, scale);
}

INSTANTIATE_TEST_SUITE_P(Shapes, InGameTop,
                         ::testing::Values(Case{1080, 1920, "en"}, Case{1080, 2340, "en"},
                                           Case{1080, 2340, "zh"}, Case{1536, 2048, "zh"},
                                           Case{720, 1280, "en"}, Case{1080, 2520, "zh"}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" +
                                  std::to_string(info.param.h) + "_" + info.param.lang;
                         });

}  // namespace
