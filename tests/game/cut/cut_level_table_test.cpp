// The cut levels' tables: walk delays, wheel limits, the levels whose character never turns,
// the key and spring rules, the gadgets' opening moves, the turn of the level-20 wheels, the
// tilt the walking character is held to and the red block's slide time.
#include "game/cut/cut_level_table.h"

#include <gtest/gtest.h>

#include "game/cut/pve_game_control.h"
#include "game/cut/red_kuai_move.h"

namespace flushline {
namespace {

TEST(WalkDelay, ByDesignNumber) {
  const std::pair<int, float> cases[] = {{20, 10}, {11, 3.5f}, {23, 3.5f}, {26, 6}, {28, 9},
                                         {1, 3},   {12, 3},    {22, 3},    {35, 3}, {0, 3}};
  for (auto [lev, seconds] : cases) EXPECT_FLOAT_EQ(WalkDelayFor(lev), seconds) << lev;
}

TEST(DragWheel, LevelsAndLimits) {
  struct Case {
    int lev;
    bool wheel;
    float minX, maxX;
  };
  const Case cases[] = {{16, true, -11.52f, 14},
                        {25, true, -7.4f, 7.8f},
                        {30, true, -7, 7.5f},
                        {15, false, 0, 0},
                        {31, false, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(HasDragWheel(c.lev), c.wheel) << c.lev;
    auto limits = DragLimitsFor(c.lev);
    ASSERT_EQ(limits.has_value(), c.wheel) << c.lev;
    if (!limits) continue;
    EXPECT_FLOAT_EQ(limits->minX, c.minX);
    EXPECT_FLOAT_EQ(limits->maxX, c.maxX);
  }
}

TEST(CharacterRules, FrozenRotationKeysAndSprings) {
  EXPECT_FALSE(FreezesCharacterRotation(22));
  EXPECT_TRUE(FreezesCharacterRotation(23));
  EXPECT_TRUE(FreezesCharacterRotation(35));
  EXPECT_FALSE(FreezesCharacterRotation(36));
  for (int lev : {8, 31}) EXPECT_TRUE(HasKeyRule(lev)) << lev;
  for (int lev : {4, 7, 9, 27, 30, 32, 33}) EXPECT_FALSE(HasKeyRule(lev)) << lev;

  struct Case {
    int lev;
    const char* spring;
    float force;  // 0: no spring rule
  };
  const Case cases[] = {{4, "tanHuang", 300},     {27, "tanHuang_1", 600}, {33, "tanHuang", 740},
                        {31, "tanHuang_1", 350},  {31, "tanHuang_2", 500}, {31, "tanHuang", 500},
                        {31, "tanHuang_10", 500}, {8, "tanHuang", 0},      {3, "tanHuang_1", 0}};
  for (const Case& c : cases) {
    auto force = SpringForceFor(c.lev, c.spring);
    EXPECT_EQ(force.has_value(), c.force != 0) << c.lev << " " << c.spring;
    if (force) {
      EXPECT_FLOAT_EQ(*force, c.force) << c.lev << " " << c.spring;
    }
  }
}

TEST(GadgetMoves, OpeningMovesByLevel) {
  struct Row {
    int lev;
    const char* node;
    bool rotates;
    fl::Vec3 target;
    float seconds;
    fl::LoopType loop;
  };
  const Row rows[] = {
      {3, "moveKuaiLeft", false, {-3.85f, 0.464f, 0}, 1.5f, fl::LoopType::Yoyo},
      {3, "moveKuaiRight", false, {3.96f, 0.464f, 0}, 1.5f, fl::LoopType::Yoyo},
      {16, "teachHuaLun/hand1", false, {10.66f, -3.74f, 0}, 2, fl::LoopType::Restart},
      {24, "moveKuaiLeft", false, {-5, 4, 0}, 6, fl::LoopType::Yoyo},
      {24, "moveKuaiRight", false, {6, 2, 0}, 6, fl::LoopType::Yoyo},
      {29, "qianQiu_1", true, {0, 0, 3}, 2.5f, fl::LoopType::Yoyo},
      {29, "qianQiu_2", true, {0, 0, -3}, 2.5f, fl::LoopType::Yoyo},
  };
  for (int lev = 0; lev <= 36; ++lev) {
    std::vector<GadgetMove> moves = GadgetMovesFor(lev);
    std::vector<const Row*> expected;
    for (const Row& r : rows)
      if (r.lev == lev) expected.push_back(&r);
    ASSERT_EQ(moves.size(), expected.size()) << lev;
    for (size_t i = 0; i < moves.size(); ++i) {
      const Row& r = *expected[i];
      EXPECT_STREQ(moves[i].node, r.node);
      EXPECT_EQ(moves[i].rotates, r.rotates) << r.node;
      EXPECT_FLOAT_EQ(moves[i].target.x, r.target.x) << r.node;
      EXPECT_FLOAT_EQ(moves[i].target.y, r.target.y) << r.node;
      EXPECT_FLOAT_EQ(moves[i].target.z, r.target.z) << r.node;
      EXPECT_FLOAT_EQ(moves[i].seconds, r.seconds) << r.node;
      EXPECT_EQ(moves[i].loop, r.loop) << r.node;
    }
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
