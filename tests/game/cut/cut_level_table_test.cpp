// The cut levels' tables against the shipped levels, and the rules computed from names and
// numbers: the turn of the level-20 wheels, name parts, the tilt the walking character is held
// to and the red block's slide time.
#include "game/cut/cut_level_table.h"

#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/number_text.h"
#include "game/cut/pve_game_control.h"
#include "game/cut/red_kuai_move.h"
#include "game/shell/const.h"
#include "tests/support/played_game.h"

namespace flushline {
namespace {

// The tables keyed by design number name gadgets of particular levels. What the rules do in play
// is tested with the gadgets (character_cut_rules_test, gadget_test, pve_game_control_test);
// here every gadget a table names is checked against the shipped level of that design number,
// so a level that loses or renames its gadget cannot leave its rule pointing at nothing.
using Json = nlohmann::json;

const Json* childNamed(const Json& node, const std::string& name) {
  if (!node.contains("children")) return nullptr;
  for (const Json& c : node["children"])
    if (c.value("name", "") == name) return &c;
  return nullptr;
}

const Json* findPath(const Json& node, const std::string& path) {
  const Json* at = &node;
  size_t start = 0;
  while (at) {
    size_t end = path.find('/', start);
    at = childNamed(*at, path.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return at;
}

TEST(CutLevelTables, EveryGadgetATableNamesIsInTheShippedLevelOfItsDesignNumber) {
  std::map<int, Json> byDesign;
  for (int n = 1; n <= Const::MaxPvELevel; ++n) {
    Json level =
        Json::parse(fl::test::readText(fl::test::shippedLevelPath("pve", n)), nullptr, false);
    ASSERT_TRUE(level.is_object()) << "cut level " << n;
    const Json* origin = childNamed(level, "originLev");
    ASSERT_TRUE(origin && !(*origin)["children"].empty()) << "cut level " << n;
    std::optional<int> design = fl::parseWhole((*origin)["children"][0].value("name", ""));
    ASSERT_TRUE(design) << "cut level " << n;
    byDesign[*design] = std::move(level);
  }
  const std::string gadgets = "GameObjects/zhangAis/";
  for (int design = 0; design <= Const::MaxPvELevel + 1; ++design) {
    std::vector<std::string> named;
    for (const GadgetMove& m : GadgetMovesFor(design)) named.push_back(gadgets + m.node);
    if (HasDragWheel(design)) named.push_back(gadgets + "huaLun/lunZi");
    if (HasKeyRule(design)) named.push_back(gadgets + "key");
    if (named.empty()) continue;
    auto level = byDesign.find(design);
    ASSERT_NE(level, byDesign.end())
        << "a rule for design number " << design << ", which no shipped cut level carries";
    for (const std::string& path : named)
      EXPECT_TRUE(findPath(level->second, path)) << "design " << design << ": no " << path;
  }
}

TEST(GadgetMoves, LevelTwentyWheelsTurnByTheSecondNamePart) {
  const std::pair<const char*, float> cases[] = {{"zhuanZi_up", 360},    {"a_up_2", 360},
                                                 {"zhuanZi_down", -360}, {"zhuanZi_Up", -360},
                                                 {"up", -360},           {"zhuanZi_", -360}};
  for (auto [name, turn] : cases) EXPECT_FLOAT_EQ(ZhuanZiTurnFor(name), turn) << name;
}

TEST(SplitName, PartsAtUnderscores) {
  EXPECT_EQ(SplitName("redBtn_2"), (std::vector<std::string>{"redBtn", "2"}));
  EXPECT_EQ(SplitName("a"), (std::vector<std::string>{"a"}));
  EXPECT_EQ(SplitName("a__b"), (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(SplitName(""), (std::vector<std::string>{""}));
}

TEST(Tilt, HeldWithinThirtyDegreesEitherWay) {
  const std::pair<float, float> cases[] = {
      {0, 0},     {20, 20},   {30, 30}, {45, 30},  {180, 30}, {181, 330},  {300, 330},
      {330, 330}, {350, 350}, {360, 0}, {400, 30}, {-45, 30}, {-300, 330}, {719, 359}};
  for (auto [z, held] : cases) EXPECT_FLOAT_EQ(PvEGameControl::LockedTiltZ(z), held) << z;
}

TEST(RedBlock, SlidesAtFifteenHundredthsOfASecondPerUnit) {
  EXPECT_FLOAT_EQ(RedKuaiMove::MoveSeconds({1, 2, 0}, {1, 2, 0}), 0) << "already in place";
  EXPECT_FLOAT_EQ(RedKuaiMove::MoveSeconds({0, 0, 0}, {3, 4, 0}), 0.75f);
  EXPECT_FLOAT_EQ(RedKuaiMove::MoveSeconds({0, 10, 0}, {0, 0, 0}), 1.5f);
}

}  // namespace
}  // namespace flushline
