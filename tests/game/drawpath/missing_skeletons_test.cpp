// Without the skeleton bundle the end animations have nothing to play: they complete at once, so
// a win and a fight still reach the result screen.
#include "engine/anim/skeleton_registry.h"
#include "tests/game/drawpath/game_fixture.h"

namespace flushline {
namespace {

using gametest::DrawPath;
using Path = std::vector<fl::Vec2>;

struct EndCase {
  const char* name;
  int level;
  std::vector<Path> paths;  // empty: the level's hint
  bool win;
};

class WithoutSkeletons : public DrawPath, public ::testing::WithParamInterface<EndCase> {};

TEST_P(WithoutSkeletons, TheLevelStillEndsOnTheResultScreen) {
  const EndCase& c = GetParam();
  fl::StoredSettings::current().setInt("curPvPLev", c.level);
  boot();
  fl::skeletons::clear();  // as if the skeleton bundle never loaded
  ui->mainUI->btnStartGamePvP();
  step();
  ASSERT_TRUE(gameUI()->levObj);
  std::vector<Path> paths = c.paths.empty() ? hint() : c.paths;
  for (auto& p : paths) draw(p);
  ASSERT_FALSE(control->canOperation) << "every path was kept";
  ASSERT_TRUE(untilResult()) << "the level never ended";
  EXPECT_EQ(overUI()->isWin, c.win);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, WithoutSkeletons,
    ::testing::Values(
        EndCase{"Win", 1, {}, true},
        EndCase{"Fight",
                5,
                // up each lane's gap and over the wall's top, head on
                {{{-1.13f, -5.71f}, {-4.52f, -5.71f}, {-4.52f, 6}, {-1.5f, 6}, {-1.14f, -1.3f}},
                 {{4.68f, -5.78f}, {1.27f, -5.78f}, {1.27f, 6}, {-1.5f, 6}, {4.45f, -1.38f}}},
                false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace flushline
