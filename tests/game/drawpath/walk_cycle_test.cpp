// The walk cycle: every character plays "yidong" while it walks its path, its legs kept up with
// the pace, and stands idle ("daiji") once its walk has ended; who stays visible at the win does
// not change (characters in toilet bowls go, the others stay).
#include "engine/core/dump_info.h"
#include "tests/game/drawpath/game_fixture.h"

namespace flushline {
namespace {

using gametest::DrawPath;

/// The animation the scene dump shows for a character's skeleton.
std::string dumpedAnimation(const fl::Node* character) {
  fl::DumpInfo info;
  if (auto* s = character->getComponent<fl::SkeletonComponent>()) s->describe(info);
  return info.extra["animation"];
}

struct WalkCase {
  const char* name;
  int level;
  bool staysVisible;  // the paths end on booths, not in toilet bowls
};

void PrintTo(const WalkCase& c, std::ostream* os) {
  *os << c.name;
}

class WalkCycle : public DrawPath, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(WalkCycle, CharactersWalkWhileTheyWalkAndStandIdleAfter) {
  const WalkCase& c = GetParam();
  play(c.level);
  for (auto& chara : control->characters)
    EXPECT_EQ(dumpedAnimation(chara.get()), "daiji") << "idle before the walk";
  for (const auto& line : hint()) draw(line);
  ASSERT_FALSE(control->canOperation) << "every hint line was kept";
  step(2);
  float startScale = 0;
  for (auto& chara : control->foundToiletCharacters) {
    EXPECT_EQ(dumpedAnimation(chara.get()), "yidong") << chara->name() << " walks";
    startScale = chara->getComponent<fl::SkeletonComponent>()->timeScale();
  }
  // The shared pace speeds up from step to step: the legs speed up with it.
  ASSERT_TRUE(stepUntil([&] { return control->charaMoveNodeTime < 0.05f; }, 600));
  ASSERT_EQ(control->finishAniCount, 0) << "still walking";
  fl::Node* first = control->foundToiletCharacters[0].get();
  EXPECT_EQ(dumpedAnimation(first), "yidong");
  EXPECT_GT(first->getComponent<fl::SkeletonComponent>()->timeScale(), startScale);
  ASSERT_TRUE(stepUntil([&] { return control->finishAniCount == control->characterCount; }));
  step();
  EXPECT_TRUE(control->gameHasEnd);
  for (auto& chara : control->foundToiletCharacters) {
    EXPECT_EQ(dumpedAnimation(chara.get()), "daiji") << chara->name() << " stands idle";
    EXPECT_FLOAT_EQ(chara->getComponent<fl::SkeletonComponent>()->timeScale(), 1);
    EXPECT_EQ(chara->activeSelf(), c.staysVisible) << chara->name();
  }
  ASSERT_TRUE(untilResult());
  EXPECT_TRUE(overUI()->isWin);
}

// Level 2: a man and a woman walk to their booths; level 4: two women walk into toilet bowls.
INSTANTIATE_TEST_SUITE_P(Levels, WalkCycle,
                         ::testing::Values(WalkCase{"ToBooths", 2, true},
                                           WalkCase{"IntoToiletBowls", 4, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace flushline
