/*
 * Holds the per-level movement data and answers lookups by design number. Monsters sit in a table
 * searched row by row, cars in a switch, and neither lookup moves anything itself. NodesNeededBy
 * reads both sources to list the nodes a level must contain, so a new monster or car shows up
 * there without further edits.
 */
#include "game/drawpath/level_moves.h"

namespace flushline {

namespace {
struct MonsterRow {
  int lev;
  const char* name;  // nullptr: any name
  float x, y, seconds;
};

// The first matching row wins, so a row without a name must not stand before named rows of the
// same level, or it would hide them.
constexpr MonsterRow kMonsters[] = {
    {8, nullptr, 0.3f, 10.67f, 8},    {11, "blue", 0.66f, 4.02f, 8},
    {11, "red", -0.76f, -1.43f, 8},   {16, nullptr, -0.25f, 12.03f, 9},
    {17, nullptr, -5.5f, -12.3f, 8},  {31, "blue", 1.9f, -0.7f, 8},
    {31, "red", -0.3f, -0.9f, 8},     {32, "red", -5.18f, 2.81f, 6},
    {33, "blue", -0.48f, 4.48f, 6},   {34, "blue", 0.5f, 2.8f, 8},
    {34, "green", -1, 7.1f, 8},       {51, "red", 0.73f, 2.02f, 8},
    {52, nullptr, -0.54f, -1.62f, 8}, {55, "red1", -5.29f, 3.77f, 8},
    {55, "red2", 4.84f, -5.5f, 8},    {56, "blue1", 0.6f, 4.5f, 8},
    {56, "blue2", -8.3f, -2.8f, 8},   {58, "blue1", -2.2f, -16.5f, 6},
    {58, "blue2", 0.7f, 0.2f, 6},     {59, nullptr, 9.4f, -3.6f, 8},
    {63, nullptr, -11.1f, -1, 8},     {67, nullptr, 0.8f, 5.9f, 8},
    {72, nullptr, 2.4f, -0.5f, 8},    {76, "red1", 0.4f, 8.2f, 8},
    {76, "red2", 0.11f, -13.24f, 8},  {79, "blue1", -10, -15.4f, 10},
    {79, "blue2", 11.2f, -17.7f, 10},
};

}  // namespace

// Level 11 with "red" gives the target (-0.76, -1.43, 0) in 8 seconds, while "green" there gives
// none. In level 8 every name matches.
std::optional<MonsterMove> MonsterMoveFor(int originLev, const std::string& monsterName) {
  for (const MonsterRow& r : kMonsters)
    if (r.lev == originLev && (!r.name || monsterName == r.name))
      return MonsterMove{{r.x, r.y, 0}, r.seconds};
  return std::nullopt;
}

std::vector<CarMove> CarMovesFor(int originLev) {
  switch (originLev) {
    case 26:
      return {{"car", false, 4, 12}};
    case 29:
      return {{"car", false, -81.6f, 14}};
    case 36:
      return {{"car", false, -30, 12}};
    case 40:
      return {{"car", true, -33, 11}};
    case 44:
      return {{"car", true, 23.5f, 12}, {"car2", true, -23.1f, 12}};
    default:
      return {};
  }
}

std::vector<std::string> NodesNeededBy(int originLev) {
  std::vector<std::string> out;
  for (const MonsterRow& r : kMonsters)
    if (r.lev == originLev) out.push_back(std::string("zhangAis/") + (r.name ? r.name : "*"));
  for (const CarMove& c : CarMovesFor(originLev)) out.push_back(std::string("zhangAis/") + c.node);
  // The bees have no table here, so their paths are written out by hand and must be kept in step
  // with the level's nodes.
  if (originLev == 60) out.push_back("zhangAis/miFeng");
  if (originLev == 70)
    for (const char* n : {"zhangAis/miFeng1", "zhangAis/miFeng2", "zhangAis/miFeng3"})
      out.push_back(n);
  return out;
}

}  // namespace flushline
