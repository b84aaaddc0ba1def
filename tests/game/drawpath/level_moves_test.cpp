// The level tables: monsters by design number and name, cars, the nodes each number needs, and
// which toilets suit whom.
#include "game/drawpath/level_moves.h"

#include <gtest/gtest.h>

#include "game/drawpath/pvp_game_control.h"

namespace flushline {
namespace {

TEST(MonsterTable, RowsByLevelAndName) {
  struct Case {
    int lev;
    const char* name;
    bool moves;
    float x, y, seconds;
  };
  for (Case c : {Case{8, "anything", true, 0.3f, 10.67f, 8},
                 Case{11, "blue", true, 0.66f, 4.02f, 8}, Case{11, "red", true, -0.76f, -1.43f, 8},
                 Case{11, "green", false, 0, 0, 0}, Case{58, "blue1", true, -2.2f, -16.5f, 6},
                 Case{79, "blue2", true, 11.2f, -17.7f, 10}, Case{9, "red", false, 0, 0, 0}}) {
    auto m = MonsterMoveFor(c.lev, c.name);
    ASSERT_EQ(m.has_value(), c.moves) << c.lev << " " << c.name;
    if (!m) continue;
    EXPECT_FLOAT_EQ(m->target.x, c.x) << c.lev;
    EXPECT_FLOAT_EQ(m->target.y, c.y) << c.lev;
    EXPECT_EQ(m->target.z, 0) << c.lev;
    EXPECT_FLOAT_EQ(m->seconds, c.seconds) << c.lev;
  }
}

TEST(CarTable, AxisTargetAndSeconds) {
  auto cars44 = CarMovesFor(44);
  ASSERT_EQ(cars44.size(), 2u);
  EXPECT_STREQ(cars44[1].node, "car2");
  EXPECT_TRUE(cars44[1].movesX);
  EXPECT_FLOAT_EQ(cars44[1].value, -23.1f);
  auto cars29 = CarMovesFor(29);
  ASSERT_EQ(cars29.size(), 1u);
  EXPECT_FALSE(cars29[0].movesX);
  EXPECT_FLOAT_EQ(cars29[0].value, -81.6f);
  EXPECT_FLOAT_EQ(cars29[0].seconds, 14);
  EXPECT_TRUE(CarMovesFor(60).empty());
}

TEST(LevelNeeds, NodesPerDesignNumber) {
  EXPECT_EQ(NodesNeededBy(70),
            (std::vector<std::string>{"zhangAis/miFeng1", "zhangAis/miFeng2", "zhangAis/miFeng3"}));
  EXPECT_EQ(NodesNeededBy(11), (std::vector<std::string>{"zhangAis/blue", "zhangAis/red"}));
  EXPECT_EQ(NodesNeededBy(8), (std::vector<std::string>{"zhangAis/*"}));
  EXPECT_TRUE(NodesNeededBy(1).empty());
}

TEST(ToiletMatch, WhoMayUseWhich) {
  struct Case {
    const char* sex;
    const char* tag;
    bool ok;
  };
  for (Case c : {Case{"man", "ManToilet", true}, Case{"man", "WomanToilet", false},
                 Case{"man", "CommonToilet", true}, Case{"woman", "ManToilet", false},
                 Case{"woman", "WomanToilet", true}, Case{"woman", "CommonToilet", true},
                 Case{"man", "zhangAi", false}, Case{"child", "CommonToilet", false},
                 Case{"", "ManToilet", false}})
    EXPECT_EQ(PvPGameControl::IsMatchToilet(c.sex, c.tag), c.ok) << c.sex << " " << c.tag;
}

TEST(LineColour, ManWomanOrKept) {
  fl::Color keep{0.1f, 0.2f, 0.3f, 1};
  fl::Color man = PvPGameControl::LineColorFor("man", keep);
  EXPECT_NEAR(man.r * 255, 9, 0.01);
  EXPECT_NEAR(man.g * 255, 141, 0.01);
  EXPECT_NEAR(man.b * 255, 207, 0.01);
  fl::Color woman = PvPGameControl::LineColorFor("woman", keep);
  EXPECT_NEAR(woman.r * 255, 209, 0.01);
  EXPECT_NEAR(woman.g * 255, 47, 0.01);
  fl::Color other = PvPGameControl::LineColorFor("robot", keep);
  EXPECT_EQ(other.r, keep.r);
  EXPECT_EQ(other.b, keep.b);
}

}  // namespace
}  // namespace flushline
