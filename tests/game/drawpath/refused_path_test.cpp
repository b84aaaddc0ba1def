// Refused paths: whatever refuses an attempt (lifted off a toilet, the wrong or a taken toilet, a
// drag that started off a free character), the player sees it fade out where it was drawn and
// hears the "Refuse" sound; a kept path and a plain tap do neither.
#include "engine/audio/audio_source.h"
#include "game/drawpath/fading_path.h"
#include "tests/game/drawpath/game_fixture.h"

namespace flushline {
namespace {

using gametest::DrawPath;
using gametest::Path;

class RefusedPath : public DrawPath {
 public:
  /// The fading copies under the level object that are still drawn.
  std::vector<fl::LineRenderer*> fading() {
    std::vector<fl::LineRenderer*> out;
    for (FadingPath* f : gameUI()->levObj->getComponentsInChildren<FadingPath>())
      if (!f->node()->destroyPending())
        if (auto* line = f->getComponent<fl::LineRenderer>()) out.push_back(line);
    return out;
  }
  bool refuseSounds() {
    fl::AudioSource* s = gm->soundAudioSource.get();
    return s->clipName() == "Refuse" && s->isPlaying();
  }
};

struct Refusal {
  const char* what;
  int level;
  Path first;  // kept before the refused one (empty: none)
  Path refused;
};

void PrintTo(const Refusal& r, std::ostream* os) {
  *os << r.what;
}

class EveryRefusal : public RefusedPath, public ::testing::WithParamInterface<Refusal> {};

TEST_P(EveryRefusal, FadesOutWhereItWasDrawnWithTheRefuseSound) {
  const Refusal& c = GetParam();
  play(c.level);
  if (!c.first.empty()) draw(c.first);
  int kept = control->finishCharacterCount;
  draw(c.refused);
  ASSERT_EQ(control->finishCharacterCount, kept) << "refused";
  EXPECT_EQ(control->lineRenderers[kept]->positionCount(), 0) << "the path itself is erased";
  EXPECT_TRUE(refuseSounds());
  std::vector<fl::LineRenderer*> lines = fading();
  ASSERT_EQ(lines.size(), 1u);
  // Drawn where the finger went: from about the first point to about the last.
  std::vector<fl::Vec3> points = lines[0]->worldPositions();
  ASSERT_GE(points.size(), 2u);
  EXPECT_LT((points.front().xy() - c.refused.front()).length(), 0.35f);
  EXPECT_LT((points.back().xy() - c.refused.back()).length(), 0.35f);
  // Still drawn a few frames on, fainter every frame, then gone.
  float alpha = lines[0]->startColor().a;
  EXPECT_GT(alpha, 0.5f);
  for (int frame = 0; frame < 6; ++frame) {
    step();
    ASSERT_EQ(fading().size(), 1u) << "frame " << frame;
    float now = fading()[0]->startColor().a;
    EXPECT_LT(now, alpha) << "frame " << frame;
    EXPECT_GT(now, 0) << "frame " << frame;
    alpha = now;
  }
  step(int(FadingPath::kFadeSeconds * 60));
  EXPECT_TRUE(fading().empty()) << "gone after the fade";
  EXPECT_TRUE(control->canOperation) << "the level goes on";
}

// Level 2: men at x -3 and 3 (y -4), booths above them at y 3.8. Level 5: a man at
// (-1.13, -5.71) under the common booth, a woman at (4.68, -5.78) under hers (4.45, -2.18).
// Level 7: men at (-3.04, -5.85) and (4.68, -5.53), a woman at (0.59, -5.72), the common booth
// (-3.22, -2.25) over the first man.
INSTANTIATE_TEST_SUITE_P(
    Cases, EveryRefusal,
    ::testing::Values(Refusal{"LiftedEarly", 2, {}, {{-3, -4}, {-3, 0}}},
                      Refusal{
                          "OnTheWrongBooth", 5, {}, {{-1.13f, -5.71f}, {3.2f, 1}, {4.45f, -0.7f}}},
                      Refusal{"OnATakenBooth",
                              7,
                              {{-3.04f, -5.85f}, {-3.22f, -1.45f}},
                              {{4.68f, -5.53f}, {1.8f, 6}, {-3.22f, -1.45f}}},
                      Refusal{"StartedOffACharacter", 2, {}, {{0, -1}, {0, 2}}},
                      Refusal{"StartedOnACharacterThatHasAPath",
                              7,
                              {{-3.04f, -5.85f}, {-3.22f, -1.45f}},
                              {{-2.9f, -4.8f}, {-1, -2}}}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.what); });

TEST_F(RefusedPath, AKeptPathAndAPlainTapNeitherFadeNorSound) {
  play(2);
  draw({{-3, -4}, {-3, 3.8f}});
  ASSERT_EQ(control->finishCharacterCount, 1);
  EXPECT_TRUE(fading().empty());
  EXPECT_FALSE(refuseSounds());
  for (fl::Vec2 at : {fl::Vec2{3, -3.5f}, fl::Vec2{0, -1}}) {  // the free man; empty ground
    draw({at});
    EXPECT_TRUE(fading().empty());
    EXPECT_FALSE(refuseSounds());
  }
}

}  // namespace
}  // namespace flushline
