// Fast strokes walk no faster through walls: once the shared pace is a point a frame, a step as
// long as the drawn points are far apart still meets the wall it crosses and loses the level.
#include "tests/game/drawpath/game_fixture.h"

namespace flushline {
namespace {

using gametest::DrawPath;
using gametest::Path;

TEST_F(DrawPath, AFastStrokeThroughAThinWallStillHitsIt) {
  play(2);  // wall_1 stands 0.6 units thick between the man's side and the woman's
  auto lines = hint();
  ASSERT_EQ(lines.size(), 2u);
  const Path& woman = lines[0][0].x > 0 ? lines[0] : lines[1];
  // The man loops about his side first, long enough for the pace to reach a point a frame,
  // then crosses the wall and back in steps of over three units, and walks up to his booth.
  Path man{{-3, -3.5f}};
  for (int loop = 0; loop < 3; ++loop) {
    float o = 0.1f * loop;
    for (fl::Vec2 p : {fl::Vec2{-4.6f, -3.5f},
                       {-4.6f, -5},
                       {-4.6f, -6.5f},
                       {-3.1f, -6.5f},
                       {-1.6f, -6.5f},
                       {-1.6f, -5},
                       {-1.6f, -3.5f},
                       {-3.1f, -3.5f}})
      man.push_back({p.x + o, p.y + o});
  }
  for (fl::Vec2 p : {fl::Vec2{-1.6f, -1}, {1.6f, -1}, {1.6f, 0.6f}, {-1.6f, 0.6f}, {-3, 3.8f}})
    man.push_back(p);
  finger.trace(man, 3.5f);  // one sample for each point: each is one step of the walk
  ASSERT_EQ(control->finishCharacterCount, 1) << "the man's path is kept";
  draw(woman);
  ASSERT_FALSE(control->canOperation) << "both walk";
  fl::Node* manNode = control->foundToiletCharacters[0].get();
  auto* c = manNode->getComponent<Character>();
  ASSERT_TRUE(stepUntil([&] { return control->gameHasEnd; })) << "the walks never ended";
  EXPECT_TRUE(c->isTouchDie) << "the man walked through the wall";
  EXPECT_FALSE(c->isTouchPlayer) << "a wall, not a character";
  EXPECT_LT(manNode->position().x, 0) << "he stops where he meets the wall";
  ASSERT_TRUE(untilResult());
  EXPECT_FALSE(overUI()->isWin);
}

}  // namespace
}  // namespace flushline
