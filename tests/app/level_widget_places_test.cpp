// Plays every shipped level of both modes with the kit's editor widgets on, at the 1080x1920
// design and at a tall phone, and checks what the player needs to see at the start of each
// level: its characters, its toilets and (cut mode) the objects to cut lie clear of the floating
// icon, the banner and the in-game counters (the level plate, the cut counter, the countdown).
//
// Levels that are known to fail are listed below with what covers them: the test prints them
// and still fails for a level not on the list, and for a listed level that passes now, so the
// list only shrinks as the levels are laid out again.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "game/shell/const.h"
#include "tests/support/headless_game.h"
#include "tests/support/screen_rect.h"

namespace {

namespace fs = std::filesystem;
using fl::test::GameDump;
using fl::test::PixelRect;
using fl::test::screenRect;

struct Shape {
  int w, h;
  std::string name() const { return std::to_string(w) + "x" + std::to_string(h); }
};
const Shape kShapes[] = {{1080, 1920}, {1080, 2340}};

struct Mode {
  const char* name;
  const char* button;  // the menu's mode button
  int levels;
  std::vector<const char*> groups;  // under the level object: what must stay clear
};
const Mode kDrawPath{"DrawPath",
                     "Root/UICanvas/MainUI/pvpMode/btnPvP",
                     flushline::Const::MaxPvPLevel,
                     {"players", "toilets"}};
const Mode kCut{"Cut",
                "Root/UICanvas/MainUI/pveMode/btnPvE",
                flushline::Const::MaxPvELevel,
                {"players", "toilets", "GameObjects/stones/cutObjects"}};

// Levels whose play elements lie under a widget or a counter on at least one of the shapes
// today (toilets under the icon, heads behind the cut counter and the level plate). The level
// designers take a level off once it passes.
const std::map<std::string, std::set<int>> kKnownFailures = {
    {"DrawPath", {}},
    {"Cut", {}},
};

// What the widgets and the counters must leave free.
const std::vector<std::string> kCovers = {
    "Canvas/NativeIconAd(Clone)",
    "Canvas/NativeBannerAd(Clone)",
    "Root/UICanvas/GameUI/top/levelPlate",
    "Root/UICanvas/GameUI/cutObj/cutCounterBg",
    "Root/UICanvas/GameUI/countDownObj/countDownBg",
};
const std::string kLevelSlot = "Root/Scenes/gameScene/GameSpace/level/";

// Each level is shown for this many frames (characters settle on their ground), dumped and
// skipped; skipping in the editor flavour pays the rewarded video at once.
constexpr int kFirstFrame = 40, kFramesPerLevel = 30;

std::string levelDump(int level) {
  return "level" + std::to_string(level) + ".json";
}

std::string script(const Mode& mode) {
  std::string s =
      R"({"frame": )" + std::to_string(kFirstFrame) + R"(, "click": ")" + mode.button + R"("})";
  for (int level = 1; level <= mode.levels; ++level) {
    int shown = kFirstFrame + (level - 1) * kFramesPerLevel;
    s += R"(, {"frame": )" + std::to_string(shown + kFramesPerLevel - 2) + R"(, "dump": ")" +
         levelDump(level) + R"("})";
    if (level < mode.levels)
      s += R"(, {"frame": )" + std::to_string(shown + kFramesPerLevel - 1) +
           R"(, "click": "Root/UICanvas/GameUI/Btns/btnSkip"})";
  }
  return s;
}

// The problems of one level's dump: each play element under a cover, as a line.
std::vector<std::string> problems(const GameDump& d, const Mode& mode, int level) {
  std::vector<std::string> out;
  std::string root = kLevelSlot + "Level" + std::to_string(level) + "(Clone)";
  if (!d.shown(root)) return {"level object " + root + " not shown"};
  std::vector<std::pair<std::string, PixelRect>> covers;
  for (const std::string& path : kCovers) {
    PixelRect r;
    if (d.shown(path) && screenRect(*d.node(path), r)) covers.push_back({path, r});
  }
  if (covers.size() < 3) return {"the widgets or the level plate are missing"};
  for (auto& n : d.doc["nodes"]) {
    std::string path = n["path"];
    PixelRect r;
    if (!n["activeInHierarchy"].get<bool>() || !screenRect(n, r)) continue;
    bool inGroup = false;
    for (const char* g : mode.groups) inGroup |= path.rfind(root + "/" + g + "/", 0) == 0;
    if (!inGroup) continue;
    for (auto& [name, c] : covers)
      if (c.overlaps(r))
        out.push_back(path.substr(root.size() + 1) + " (" + n["screenRect"].get<std::string>() +
                      ") under " + fs::path(name).filename().string());
  }
  return out;
}

void PrintTo(const Mode& mode, std::ostream* os) {
  *os << mode.name;
}

class LevelWidgetPlaces : public ::testing::TestWithParam<Mode> {};

TEST_P(LevelWidgetPlaces, PlayElementsStayClearOfTheWidgetsAndTheCounters) {
  const Mode& mode = GetParam();
  std::map<int, std::vector<std::string>> failures;  // level: problems on every shape
  for (const Shape& shape : kShapes) {
    fl::test::TempFolder dir("flushline-level-widgets-" + shape.name());
    fs::path cwd = fs::current_path();
    fs::current_path(dir.path());
    GameDump run = fl::test::playGame(dir.path(), script(mode),
                                      "--set hasSignDays=int:7 --screen " + shape.name());
    fs::current_path(cwd);
    for (int level = 1; level <= mode.levels; ++level) {
      GameDump d;
      std::ifstream in(dir.path() / levelDump(level));
      d.doc = nlohmann::json::parse(in, nullptr, false);
      ASSERT_TRUE(d.valid()) << "no dump of level " << level << "\n" << run.output;
      for (const std::string& p : problems(d, mode, level))
        failures[level].push_back(shape.name() + ": " + p);
    }
  }
  const std::set<int>& known = kKnownFailures.at(mode.name);
  for (int level = 1; level <= mode.levels; ++level) {
    auto it = failures.find(level);
    std::string lines;
    if (it != failures.end())
      for (const std::string& p : it->second) lines += "\n  " + p;
    if (known.count(level) && lines.empty())
      ADD_FAILURE() << mode.name << " level " << level
                    << " is clear now: take it off the known failures";
    else if (known.count(level))
      std::cout << "known failure: " << mode.name << " level " << level << lines << "\n";
    else if (!lines.empty())
      ADD_FAILURE() << mode.name << " level " << level << lines;
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, LevelWidgetPlaces, ::testing::Values(kDrawPath, kCut),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
