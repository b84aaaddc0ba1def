#pragma once
// The moves that some draw-path levels make, keyed by design number: where a monster walks
// when its enemy area is entered, and which cars drive across from the start. Bees fly their own
// sequences (pvp_level_start.cpp).
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace flushline {

struct MonsterMove {
  fl::Vec3 target;  // world position, z = 0
  float seconds = 0;
};

/// Where the monster `monsterName` of level `originLev` walks; none for any other pair.
std::optional<MonsterMove> MonsterMoveFor(int originLev, const std::string& monsterName);

/// One car of a level: its node under "zhangAis/", the target axis kept from the car's own
/// local position (x or y moves to `value`), the seconds of one run.
struct CarMove {
  const char* node;
  bool movesX;  // false: y moves
  float value;
  float seconds;
};

/// The cars of level `originLev` (empty for levels without cars).
std::vector<CarMove> CarMovesFor(int originLev);

/// Design numbers whose levels need a node a table names (monsters, cars, bees), with the
/// node paths under the level object.
std::vector<std::string> NodesNeededBy(int originLev);

}  // namespace flushline
