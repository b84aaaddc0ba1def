// A press belongs to the screen where it began: the click on the menu's draw mode button that
// opens level 1 is no press on the level, and a press on an in-game button draws nothing.
#include "engine/ui/button.h"
#include "tests/game/drawpath/game_fixture.h"

namespace flushline {
namespace {

using gametest::DrawPath;

TEST_F(DrawPath, AQuickClickOnDrawModeIsNoPressOnTheLevel) {
  fl::StoredSettings::current().setInt("curPvPLev", 1);
  boot();
  step(30);  // the player sees the menu a moment before tapping
  fl::Node* button = root->find("UICanvas/MainUI/pvpMode/btnPvP");
  ASSERT_TRUE(button);
  finger.click(fl::test::screenCentreOf(*button));  // press and release in one frame
  ASSERT_TRUE(gameUI()->node()->activeSelf()) << "the click opened the level";
  ASSERT_TRUE(gameUI()->levObj);
  EXPECT_TRUE(gameUI()->pvpTeachHandAniObj->activeSelf()) << "level 1's hand stays up";
  step();
  EXPECT_TRUE(gameUI()->pvpTeachHandAniObj->activeSelf());
  // A press on the level itself takes the hand down.
  pressOnly(hint()[0][0]);
  EXPECT_FALSE(gameUI()->pvpTeachHandAniObj->activeSelf());
}

TEST_F(DrawPath, APressThatBeginsOnAButtonDrawsNothing) {
  play(1);
  ASSERT_TRUE(gameUI()->levObj);
  auto lines = hint();
  ASSERT_FALSE(lines.empty());
  fl::Node* tip = gameUI()->node()->find("Btns/btnTip");
  ASSERT_TRUE(tip);
  // Down on the hint button, then along the whole hint line and up on its toilet.
  fl::Vec2 onButton = fl::test::worldAtScreen(fl::test::screenCentreOf(*tip));
  std::vector<fl::Vec2> path{onButton};
  path.insert(path.end(), lines[0].begin(), lines[0].end());
  draw(path);
  EXPECT_EQ(control->finishCharacterCount, 0);
  EXPECT_EQ(control->lineRenderers[0]->positionCount(), 0) << "nothing was drawn";
  EXPECT_TRUE(gameUI()->pvpTeachHandAniObj->activeSelf());
}

}  // namespace
}  // namespace flushline
