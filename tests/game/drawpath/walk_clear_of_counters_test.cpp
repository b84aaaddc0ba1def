// Every level's hint played as a finger would, at the 1080x1920 design (taller phones have
// more room): while the characters walk their paths, none of them passes under the in-game
// screen's level plate, where the player would lose sight of it.
//
// Levels known to fail are listed: the test still fails for a level not on the list, and for a
// listed level that passes now, so the list only shrinks as the levels are laid out again.
#include <iostream>
#include <set>
#include <string>

#include "engine/render/screen_bounds.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "tests/game/drawpath/game_fixture.h"

namespace flushline {
namespace {

using gametest::DrawPath;

// A UI node's rect in screen pixels.
fl::ScreenBounds uiOnScreen(fl::Node& n) {
  fl::Affine2 m = fl::Canvas::of(n)->nodeToScreen(n);
  fl::Rect r = fl::RectTransform::rectOf(n);
  fl::Vec2 a = m.apply(r.min), b = m.apply(r.max());
  return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

bool overlap(const fl::ScreenBounds& a, const fl::ScreenBounds& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// Level 9: the man's way to his booth climbs to y 5.6, his head under the plate.
const std::set<int> kKnownFailures = {9};

class WalkOfLevel : public DrawPath, public ::testing::WithParamInterface<int> {};

TEST_P(WalkOfLevel, NoCharacterWalksUnderTheLevelPlate) {
  play(GetParam());
  ASSERT_TRUE(gameUI()->levObj);
  fl::Node* plate = gameUI()->node()->find("top/levelPlate");
  ASSERT_TRUE(plate);
  fl::ScreenBounds covered = uiOnScreen(*plate);
  fl::Node* players = gameUI()->levObj->find("players");
  ASSERT_TRUE(players);
  for (auto& line : hint()) draw(line);
  std::string under;
  for (int frame = 0; frame < 3600 && !overUI()->node()->activeSelf() && under.empty(); ++frame) {
    if (frame % 4 == 0)
      for (size_t i = 0; i < players->childCount(); ++i) {
        fl::Node* c = players->child(i);
        fl::ScreenBounds b;
        if (fl::worldDrawingScreenBounds(*c, b) && overlap(b, covered))
          under = c->name() + " at frame " + std::to_string(frame);
      }
    step();
  }
  if (kKnownFailures.count(GetParam())) {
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
