// Every level's hint played as a finger would, at the 1080x1920 design (taller phones have
// more room): while the characters walk their paths, none of them passes under the in-game
// screen's level plate, where the player would lose sight of it.
//
// Levels known to fail are listed: the test still fails for a level not on the list, and for a
// listed level that passes now, so the list only shrinks as the levels are laid out again.
#include <iostream>
#include <set>
#include <string>

#include "tests/game/drawpath/game_fixture.h"
#include "tests/support/ui_screen_bounds.h"

namespace flushline {
namespace {

using gametest::DrawPath;

// None today.
const std::set<int> kKnownUnderPlate = {};

class WalkOfLevel : public DrawPath, public ::testing::WithParamInterface<int> {};

TEST_P(WalkOfLevel, NoCharacterWalksUnderTheLevelPlate) {
  play(GetParam());
  ASSERT_TRUE(gameUI()->levObj);
  fl::Node* plate = gameUI()->node()->find("top/levelPlate");
  ASSERT_TRUE(plate);
  fl::ScreenBounds covered = fl::test::uiScreenBounds(*plate);
  fl::Node* players = gameUI()->levObj->find("players");
  ASSERT_TRUE(players);
  for (auto& line : hint()) draw(line);
  std::string under;
  for (int frame = 0; frame < 3600 && !overUI()->node()->activeSelf() && under.empty(); ++frame) {
    if (frame % 4 == 0)
      for (size_t i = 0; i < players->childCount(); ++i) {
        fl::Node* c = players->child(i);
        fl::ScreenBounds b;
        if (fl::worldDrawingScreenBounds(*c, b) && fl::test::overlap(b, covered))
          under = c->name() + " at frame " + std::to_string(frame);
      }
    step();
  }
  if (kKnownUnderPlate.count(GetParam())) {
    EXPECT_NE(under, "") << "level " << GetParam()
                         << " is clear now: take it off the known failures";
    if (!under.empty()) std::cout << "known failure: level " << GetParam() << ": " << under << "\n";
    return;
  }
  EXPECT_EQ(under, "") << "walks under the level plate";
}

INSTANTIATE_TEST_SUITE_P(Built, WalkOfLevel,
                         ::testing::Range(1, fl::test::shippedLevelCount("pvp") + 1));

}  // namespace
}  // namespace flushline
