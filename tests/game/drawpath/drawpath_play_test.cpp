// Every level's hint played as a finger would wins; paths through walls or into each other lose
// with the right animation.
#include "game/shell/const.h"
#include "tests/game/drawpath/game_fixture.h"

namespace flushline {
namespace {

using gametest::DrawPath;

class HintOfLevel : public DrawPath, public ::testing::WithParamInterface<int> {};

TEST_P(HintOfLevel, PlayedAsAFingerWouldItWins) {
  int n = GetParam();
  play(n);
  ASSERT_TRUE(gameUI()->levObj);
  EXPECT_EQ(gameUI()->originLev, n) << "design number";
  auto lines = hint();
  ASSERT_EQ(int(lines.size()), control->characterCount);
  for (size_t i = 0; i < lines.size(); ++i) {
    draw(lines[i]);
    ASSERT_EQ(control->finishCharacterCount, int(i + 1)) << "hint line " << i + 1 << " is kept";
  }
  EXPECT_FALSE(control->canOperation);
  ASSERT_TRUE(untilResult());
  EXPECT_TRUE(overUI()->isWin);
  EXPECT_EQ(gm->dataManager->CurPvPLev(), n % Const::MaxPvPLevel + 1)
      << "the last level wraps to 1";
  EXPECT_FALSE(gameUI()->node()->activeSelf());
}

// Every shipped level (the level checker's run reports a missing one).
INSTANTIATE_TEST_SUITE_P(Built, HintOfLevel,
                         ::testing::Range(1, fl::test::shippedLevelCount("pvp") + 1));

TEST_F(DrawPath, APathThroughAWallVanishesTheCharacter) {
  play(3);
  draw({{0, -5}, {0, 3.8f}});
  ASSERT_FALSE(control->canOperation);
  ASSERT_TRUE(stepUntil([&] { return control->gameHasEnd; }, 240));
  fl::Node* vanish = control->xiaoShiSkeletonAnimation->node();
  EXPECT_TRUE(control->gameHasEnd);
  EXPECT_TRUE(vanish->activeSelf()) << "the vanish animation plays";
  EXPECT_FALSE(control->fightSkeletonAnimation->node()->activeSelf());
  ASSERT_TRUE(untilResult());
  EXPECT_FALSE(overUI()->isWin);
  EXPECT_EQ(gm->dataManager->CurPvPLev(), 3) << "a loss keeps the level";
}

TEST_F(DrawPath, TwoWalksThatMeetFightOnceAndLose) {
  // Two lanes split by a wall: the man at (-1.13, -5.71) under the common booth, the woman at
  // (4.68, -5.78). Both go up their lane's gap, over the wall's top, and meet head on.
  play(5);
  draw({{-1.13f, -5.71f}, {-4.52f, -5.71f}, {-4.52f, 6}, {-1.5f, 6}, {-1.14f, -1.3f}});
  draw({{4.68f, -5.78f}, {1.27f, -5.78f}, {1.27f, 6}, {-1.5f, 6}, {4.45f, -1.38f}});
  ASSERT_FALSE(control->canOperation);
  bool fought = false;
  for (int i = 0; i < 600 && !overUI()->node()->activeSelf(); ++i) {
    step();
    fought = fought || control->fightSkeletonAnimation->node()->activeSelf();
  }
  EXPECT_TRUE(fought);
  EXPECT_TRUE(overUI()->node()->activeSelf());
  EXPECT_FALSE(overUI()->isWin);
  for (fl::Node* c : {control->characters[0].get(), control->characters[1].get()})
    if (c) {
      EXPECT_TRUE(c->getComponent<Character>()->isTouchPlayer);
    }
  // Shown once: the fight's handler does not run again for a later level.
  int lev = gm->dataManager->CurPvPLev();
  overUI()->BtnRePlay();
  step(3);
  EXPECT_EQ(gm->dataManager->CurPvPLev(), lev);
  EXPECT_TRUE(gameUI()->node()->activeSelf());
  EXPECT_FALSE(overUI()->node()->activeSelf());
}

TEST_F(DrawPath, ReleaseRules) {
  play(5);
  fl::LineRenderer* first = control->lineRenderers[0].get();
  // A man released on the woman's booth: erased, its points stay sampled.
  draw({{-1.13f, -5.71f}, {3.2f, 1}, {4.45f, -0.7f}});
  EXPECT_EQ(first->positionCount(), 0);
  EXPECT_EQ(control->finishCharacterCount, 0);
  EXPECT_FALSE(control->pointList.empty());
  // On the common booth it stays, drawn in the man's colour.
  draw({{-1.13f, -5.71f}, {-4.5f, -4}, {-1.14f, -0.9f}});
  EXPECT_EQ(control->finishCharacterCount, 1);
  EXPECT_GT(first->positionCount(), 10);
  EXPECT_NEAR(first->startColor().b * 255, 207, 0.01);
  // A press on the man again starts nothing; a release over a free booth without a path being
  // drawn keeps nothing.
  draw({{-1.1f, -5.5f}, {4.45f, -0.7f}});
  EXPECT_EQ(control->finishCharacterCount, 1);
  EXPECT_EQ(control->lineRenderers[1]->positionCount(), 0);
  draw({{2.5f, 3}, {4.45f, -0.7f}});
  EXPECT_EQ(control->finishCharacterCount, 1) << "no second path for the same character";
  EXPECT_TRUE(control->canOperation);
}

}  // namespace
}  // namespace flushline
