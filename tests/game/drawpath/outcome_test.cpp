// Walking and the order of the outcome: the shared pace drops with every step of every walk, the
// per-character pace ends every walk together, a win needs every walk to end, and the first death
// noticed decides, also after another character has arrived.
#include <set>

#include "tests/game/drawpath/game_fixture.h"

namespace flushline {
namespace {

using gametest::DrawPath;

TEST_F(DrawPath, TheSharedPaceDropsByAHundredthPerStepOfEachWalk) {
  play(2);  // two straight walks of the same length up to their booths
  draw({{-3, -4}, {-3, 3.8f}});
  draw({{3, -4}, {3, 3.8f}});
  ASSERT_FALSE(control->canOperation);
  float last = control->charaMoveNodeTime;
  EXPECT_FLOAT_EQ(last, 0.25f);
  int framesToFloor = -1;
  bool facedRight = true;
  for (int frame = 1; control->finishAniCount < 2 && frame < 2000; ++frame) {
    step();
    float now = control->charaMoveNodeTime;
    // Each walk steps at most once a frame and takes 0.01 off.
    float hundredths = (last - now) * 100;
    EXPECT_TRUE(std::fabs(hundredths - std::round(hundredths)) < 1e-3 && hundredths >= -1e-3 &&
                hundredths < 2.001f)
        << "frame " << frame << ": " << last << " -> " << now;
    EXPECT_GE(now, 0.01f - 1e-6);
    if (framesToFloor < 0 && now < 0.01f + 1e-6) framesToFloor = frame;
    last = now;
    for (auto& c : control->characters) facedRight = facedRight && c->localScale().x > 0;
  }
  ASSERT_EQ(control->finishAniCount, 2);
  EXPECT_TRUE(facedRight) << "a walk straight up faces right";
  // Alone, 24 steps from 0.25 to 0.01 take 3.24 s; two walks take about 0.02 off per pair of
  // steps and get there in about half that time.
  ASSERT_GT(framesToFloor, 0);
  EXPECT_GT(framesToFloor / 60.0, 1.4);
  EXPECT_LT(framesToFloor / 60.0, 2.2);
  EXPECT_NEAR(last, 0.01f, 1e-6) << "and stays there";
}

// Frames from the walk's start until each walk has ended.
std::vector<int> walkEnds(DrawPath& t, PvPGameControl* control) {
  std::vector<int> ends;
  for (int frame = 0; frame < 1500 && int(ends.size()) < control->characterCount; ++frame) {
    t.step();
    while (int(ends.size()) < control->finishAniCount) ends.push_back(frame);
  }
  return ends;
}

struct PaceCase {
  bool perCharacter;
  double firstEndMin, firstEndMax;  // seconds from the walk's start until the first walk ends
};

class WalkingPace : public DrawPath, public ::testing::WithParamInterface<PaceCase> {};

TEST_P(WalkingPace, ChoosesWhetherWalksOfDifferentLengthsEndTogether) {
  PaceCase c = GetParam();
  play(9);  // the man's path is about half as long again as the woman's
  control->ControlPlayerArrived = c.perCharacter;
  for (auto& l : hint()) draw(l);
  ASSERT_FALSE(control->canOperation);
  std::vector<int> ends = walkEnds(*this, control);
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_GE(ends[0] / 60.0, c.firstEndMin);
  EXPECT_LE(ends[0] / 60.0, c.firstEndMax);
  if (c.perCharacter) {
    // About 8.8 s each (every step waits whole frames), so both end within a few frames.
    EXPECT_NEAR(ends[1] / 60.0, 8.8, 0.4);
    EXPECT_LE(ends[1] - ends[0], 20);
  }
  EXPECT_TRUE(control->gameHasEnd) << "the last walk to end wins";
  ASSERT_TRUE(untilResult());
  EXPECT_TRUE(overUI()->isWin);
}

INSTANTIATE_TEST_SUITE_P(Paces, WalkingPace,
                         ::testing::Values(PaceCase{true, 8.4, 9.2}, PaceCase{false, 1, 4}),
                         [](const auto& info) {
                           return std::string(info.param.perCharacter ? "PerCharacter" : "Shared");
                         });

TEST_F(DrawPath, AWallHitAfterTheOtherArrivedStillLoses) {
  play(2);
  draw({{-3, -4}, {-3, 3.8f}});  // the man walks straight up
  // The woman goes round the bottom first, then left through the wall to her booth.
  draw({{3, -4},
        {4.8f, -4},
        {4.8f, -6.5f},
        {1.5f, -6.5f},
        {1.5f, -1},
        {-1, -1},
        {3, 0.5f},
        {3, 3.8f}});
  ASSERT_FALSE(control->canOperation);
  fl::Node* man = control->characters[0].get();
  fl::Node* woman = control->characters[1].get();
  ASSERT_TRUE(stepUntil([&] { return control->finishAniCount >= 1; }));
  EXPECT_FALSE(control->gameHasEnd) << "one arrival decides nothing";
  EXPECT_TRUE(man->activeSelf());
  ASSERT_TRUE(stepUntil([&] { return control->gameHasEnd; }));
  EXPECT_TRUE(woman->getComponent<Character>()->isTouchDie);
  EXPECT_FALSE(woman->getComponent<Character>()->isTouchPlayer) << "a wall, not a character";
  EXPECT_FALSE(woman->activeSelf());
  EXPECT_TRUE(control->xiaoShiSkeletonAnimation->node()->activeSelf()) << "vanish, not fight";
  EXPECT_FALSE(control->fightSkeletonAnimation->node()->activeSelf());
  // The loss shows two seconds later and nothing turns it into a win.
  int frames = 0;
  while (!overUI()->node()->activeSelf() && frames < 600) {
    step();
    ++frames;
  }
  EXPECT_NEAR(frames / 60.0, 2.0, 0.1);
  EXPECT_FALSE(overUI()->isWin);
}

}  // namespace
}  // namespace flushline
