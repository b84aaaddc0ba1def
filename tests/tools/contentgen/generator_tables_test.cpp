// The level generators keep tables of their own that the game also keeps: where each monster
// walks and for how long, which cars drive where, how many levels each mode has. A level built
// from a generator table the game does not share would stand still or walk off elsewhere in
// play, so the two are compared here.
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "game/drawpath/level_moves.h"
#include "game/shell/const.h"
#include "tests/support/played_game.h"

namespace flushline {
namespace {

using json = nlohmann::json;

// The generators' tables as JSON, read by importing them (nothing is generated or written).
const json& generatorTables() {
  static const json tables = [] {
    std::string cmd = std::string(
                          "python3 -B -c '\n"
                          "import json, sys\n"
                          "sys.path.insert(0, \"") +
                      FLUSHLINE_SOURCE_DIR +
                      "/tools/contentgen\")\n"
                      "import levels, pve_levels, game_const\n"
                      "print(json.dumps({\"monsters\": levels.MONSTERS,\n"
                      "                  \"monsterSeconds\": levels.MONSTER_SECONDS,\n"
                      "                  \"cars\": levels.CARS,\n"
                      "                  \"pvpLevels\": game_const.MAX_PVP_LEVEL,\n"
                      "                  \"pveLevels\": pve_levels.LEVEL_COUNT}))\n"
                      "' 2>&1";
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
      char buf[4096];
      while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
      pclose(p);
    }
    json j = json::parse(out, nullptr, false);
    if (j.is_discarded()) ADD_FAILURE() << "the generators' tables cannot be read: " << out;
    return j;
  }();
  return tables;
}

const json& entry(const char* table, int design) {
  static const json none = json::array();
  const json& t = generatorTables()[table];
  auto it = t.find(std::to_string(design));
  return it == t.end() ? none : *it;
}

TEST(GeneratorTables, EveryMonsterWalksWhereAndAsLongAsTheGameMovesIt) {
  ASSERT_TRUE(generatorTables().is_object());
  for (int design = 1; design <= Const::MaxPvPLevel; ++design) {
    std::set<std::string> generated;
    for (const json& m : entry("monsters", design)) {
      std::string name = m[0];
      generated.insert(name == "monster" ? "*" : name);
      std::optional<MonsterMove> move = MonsterMoveFor(design, name);
      ASSERT_TRUE(move) << "level " << design << ": the game does not move " << name;
      EXPECT_NEAR(move->target.x, m[1][0].get<float>(), 1e-4) << design << " " << name;
      EXPECT_NEAR(move->target.y, m[1][1].get<float>(), 1e-4) << design << " " << name;
      const json& seconds = generatorTables()["monsterSeconds"];
      auto s = seconds.find(std::to_string(design));
      EXPECT_FLOAT_EQ(move->seconds, s == seconds.end() ? 8.0f : s->get<float>()) << design;
    }
    // Every monster the game moves is one the generator places.
    std::set<std::string> cars;
    for (const CarMove& c : CarMovesFor(design)) cars.insert(c.node);
    for (const std::string& path : NodesNeededBy(design)) {
      std::string node = path.substr(path.find('/') + 1);
      if (cars.count(node) || node.rfind("miFeng", 0) == 0) continue;
      EXPECT_TRUE(generated.count(node)) << "level " << design << ": the game moves a monster "
                                         << node << " the generator does not place";
    }
  }
}

TEST(GeneratorTables, EveryCarDrivesAlongTheAxisAndToTheTargetOfTheGame) {
  ASSERT_TRUE(generatorTables().is_object());
  for (int design = 1; design <= Const::MaxPvPLevel; ++design) {
    const json& generated = entry("cars", design);
    std::vector<CarMove> moves = CarMovesFor(design);
    ASSERT_EQ(moves.size(), generated.size()) << "level " << design;
    for (size_t i = 0; i < moves.size(); ++i) {
      const json& car = generated[i];  // [node, art, axis, target]
      EXPECT_EQ(moves[i].node, car[0].get<std::string>()) << design;
      EXPECT_EQ(moves[i].movesX, car[2] == "x") << design << " " << moves[i].node;
      EXPECT_NEAR(moves[i].value, car[3].get<float>(), 1e-4) << design << " " << moves[i].node;
    }
  }
}

// The generators read each mode's level count from the game's header: what they read is the
// game's count, and the levels in content/ (which the content check compares with their
// generators) number what the game plays.
TEST(GeneratorTables, EachModeHasTheGamesNumberOfLevels) {
  ASSERT_TRUE(generatorTables().is_object());
  EXPECT_EQ(generatorTables()["pvpLevels"].get<int>(), Const::MaxPvPLevel);
  EXPECT_EQ(generatorTables()["pveLevels"].get<int>(), Const::MaxPvELevel);
  EXPECT_EQ(fl::test::shippedLevelCount("pvp"), Const::MaxPvPLevel);
  EXPECT_EQ(fl::test::shippedLevelCount("pve"), Const::MaxPvELevel);
}

}  // namespace
}  // namespace flushline
