// The level tables: monsters by design number and name, cars, the nodes each number needs, and
// which toilets suit whom.
#include "game/drawpath/level_moves.h"

#include <gtest/gtest.h>

#include "game/drawpath/pvp_game_control.h"

namespace flushline {
namespace {

// Checks the level tables and two matching rules as plain function calls, with no game booted. The
// expected numbers are written out again here, so a change to a table row has to be made in both
// places. The table tests look up moves by design number, and for monsters also by node name; the
// last two tests cover which toilet tags suit a character and which colour its line gets.
TEST(MonsterTable, RowsByLevelAndName) {
  struct Case {
    int lev;
    const char* name;
    bool moves;
    float x, y, seconds;
  };
  // Names such as "x" and "anything" mark levels where the name plays no part. Elsewhere the whole
  // name has to match: level 79 moves "blue1" and "blue2" but not "blue".
  const Case cases[] = {
      {8, "anything", true, 0.3f, 10.67f, 8},
      {11, "blue", true, 0.66f, 4.02f, 8},
      {11, "red", true, -0.76f, -1.43f, 8},
      {11, "green", false, 0, 0, 0},
      {16, "x", true, -0.25f, 12.03f, 9},
      {17, "x", true, -5.5f, -12.3f, 8},
      {31, "blue", true, 1.9f, -0.7f, 8},
      {31, "red", true, -0.3f, -0.9f, 8},
      {32, "red", true, -5.18f, 2.81f, 6},
      {32, "blue", false, 0, 0, 0},
      {33, "blue", true, -0.48f, 4.48f, 6},
      {34, "blue", true, 0.5f, 2.8f, 8},
      {34, "green", true, -1, 7.1f, 8},
      {51, "red", true, 0.73f, 2.02f, 8},
      {52, "x", true, -0.54f, -1.62f, 8},
      {55, "red1", true, -5.29f, 3.77f, 8},
      {55, "red2", true, 4.84f, -5.5f, 8},
      {56, "blue1", true, 0.6f, 4.5f, 8},
      {56, "blue2", true, -8.3f, -2.8f, 8},
      {58, "blue1", true, -2.2f, -16.5f, 6},
      {58, "blue2", true, 0.7f, 0.2f, 6},
      {59, "x", true, 9.4f, -3.6f, 8},
      {63, "x", true, -11.1f, -1, 8},
      {67, "x", true, 0.8f, 5.9f, 8},
      {72, "x", true, 2.4f, -0.5f, 8},
      {76, "red1", true, 0.4f, 8.2f, 8},
      {76, "red2", true, 0.11f, -13.24f, 8},
      {79, "blue1", true, -10, -15.4f, 10},
      {79, "blue2", true, 11.2f, -17.7f, 10},
      {79, "blue", false, 0, 0, 0},
      {9, "red", false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    auto m = MonsterMoveFor(c.lev, c.name);
    ASSERT_EQ(m.has_value(), c.moves) << c.lev << " " << c.name;
    // Rows that expect no move stop here, so their zeros are fillers and are not compared.
    if (!m) continue;
    EXPECT_FLOAT_EQ(m->target.x, c.x) << c.lev;
    EXPECT_FLOAT_EQ(m->target.y, c.y) << c.lev;
    EXPECT_EQ(m->target.z, 0) << c.lev;
    EXPECT_FLOAT_EQ(m->seconds, c.seconds) << c.lev;
  }
}

// A car moves along one axis only, and movesX tells which coordinate "value" is. Level 26 drives
// to y = 4 with x unchanged, while level 40 drives to x = -33 with y unchanged.
TEST(CarTable, EveryCarsAxisTargetAndSeconds) {
  struct Case {
    int lev;
    size_t index;
    const char* node;
    bool movesX;
    float value, seconds;
  };
  for (Case c : {Case{26, 0, "car", false, 4, 12}, Case{29, 0, "car", false, -81.6f, 14},
                 Case{36, 0, "car", false, -30, 12}, Case{40, 0, "car", true, -33, 11},
                 Case{44, 0, "car", true, 23.5f, 12}, Case{44, 1, "car2", true, -23.1f, 12}}) {
    auto cars = CarMovesFor(c.lev);
    // This must stop the test before the indexing below: for level 44, index 1 needs two entries.
    ASSERT_GT(cars.size(), c.index) << c.lev;
    EXPECT_STREQ(cars[c.index].node, c.node) << c.lev;
    EXPECT_EQ(cars[c.index].movesX, c.movesX) << c.lev;
    EXPECT_FLOAT_EQ(cars[c.index].value, c.value) << c.lev;
    EXPECT_FLOAT_EQ(cars[c.index].seconds, c.seconds) << c.lev;
  }
  // The sizes catch an extra car, which the loop above would miss. Level 60 has a moving bee but
  // no car, so its list is empty.
  EXPECT_EQ(CarMovesFor(44).size(), 2u);
  EXPECT_EQ(CarMovesFor(26).size(), 1u);
  EXPECT_TRUE(CarMovesFor(60).empty());
}

TEST(LevelNeeds, NodesPerDesignNumber) {
  EXPECT_EQ(NodesNeededBy(70),
            (std::vector<std::string>{"zhangAis/miFeng1", "zhangAis/miFeng2", "zhangAis/miFeng3"}));
  EXPECT_EQ(NodesNeededBy(11), (std::vector<std::string>{"zhangAis/blue", "zhangAis/red"}));
  EXPECT_EQ(NodesNeededBy(8), (std::vector<std::string>{"zhangAis/*"}));
  EXPECT_TRUE(NodesNeededBy(1).empty());
}

// "CommonToilet" suits a man or a woman but not just anyone: "child" is refused there, and so is
// an empty sex at the men's. An obstacle's tag suits nobody.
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

// Channels are stored from 0 to 1, so 9 is held as about 0.035 and is scaled by 255 to compare. A
// sex that is neither man nor woman gets the passed colour back, which is why "keep" resembles
// neither of the two.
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
