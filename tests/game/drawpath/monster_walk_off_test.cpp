// A draw-path monster walks off in a straight line from where it stands to the target its level
// gives it. While a player can see it, between the in-game screen's top and bottom bars, it
// never passes through a wall or a door.
//
// Levels known to fail are listed: the test still fails for a level not on the list, and for a
// listed level that passes now, so the list only shrinks as the levels are laid out again.
#include <iostream>
#include <set>
#include <string>

#include "game/drawpath/level_moves.h"
#include "tests/game/drawpath/game_fixture.h"
#include "tests/support/played_game.h"
#include "tools/levelprove/world_box.h"

namespace flushline {
namespace {

using gametest::DrawPath;
using levelprove::ColliderBoxOf;
using levelprove::WorldBox;

// Their monsters' targets lie beyond the lanes' walls or in the rows the walks fill.
const std::set<int> kKnownFailures = {11, 31, 52, 55, 72, 79};

// What a player sees of a level: the camera's width, between the bars.
constexpr WorldBox kPlayArea{-5.4f, -7.3f, 5.4f, 7.3f};

bool startsWith(const std::string& s, const char* prefix) {
  return s.rfind(prefix, 0) == 0;
}

class MonsterWalkOff : public DrawPath, public ::testing::WithParamInterface<int> {};

TEST_P(MonsterWalkOff, NeverPassesThroughAWallOnScreen) {
  play(GetParam());
  fl::Node* lev = gameUI()->levObj.get();
  ASSERT_TRUE(lev);
  std::vector<std::pair<std::string, WorldBox>> solid;
  for (fl::Node* n : levelprove::NodesTagged(lev, "zhangAi"))
    if (startsWith(n->name(), "wall_") || startsWith(n->name(), "door_"))
      if (auto box = ColliderBoxOf(n)) solid.push_back({n->name(), *box});
  // The design number the moves table keys on: the name of the level's "originLev" child.
  fl::Node* origin = lev->find("originLev");
  ASSERT_TRUE(origin && origin->childCount() == 1);
  int design = std::stoi(origin->child(0)->name());
  // A monster walks off when a walk enters its enemy area, which bears its name.
  fl::Node* areas = lev->find("enemyAreas");
  std::string through;
  for (size_t i = 0; areas && i < areas->childCount() && through.empty(); ++i) {
    fl::Node* m = lev->find("zhangAis/" + areas->child(i)->name());
    auto move = m ? MonsterMoveFor(design, m->name()) : std::nullopt;
    auto box = ColliderBoxOf(m);
    if (!move || !box) continue;
    fl::Vec3 start = m->transformPoint({0, 0, 0});
    fl::Vec2 way{move->target.x - start.x, move->target.y - start.y};
    constexpr int kSteps = 400;
    for (int s = 0; s <= kSteps && through.empty(); ++s) {
      WorldBox at = box->shifted(way * (float(s) / kSteps));
      if (!at.overlaps(kPlayArea)) continue;
      for (auto& [name, wall] : solid)
        if (at.overlaps(wall)) {
          through = m->name() + " through " + name + " at " + std::to_string(at.centre().x) + ", " +
                    std::to_string(at.centre().y);
          break;
        }
    }
  }
  if (kKnownFailures.count(GetParam())) {
    EXPECT_NE(through, "") << "level " << GetParam()
                           << " is clear now: take it off the known failures";
    if (!through.empty())
      std::cout << "known failure: level " << GetParam() << ": " << through << "\n";
    return;
  }
  EXPECT_EQ(through, "") << "a monster walks off through a wall";
}

INSTANTIATE_TEST_SUITE_P(Built, MonsterWalkOff,
                         ::testing::Range(1, fl::test::shippedLevelCount("pvp") + 1));

}  // namespace
}  // namespace flushline
