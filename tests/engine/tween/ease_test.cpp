/*
 * Checks the easing curves by passing easeProgress() a curve and a progress value. The first two
 * tests run over kAllEases and check what holds for each curve there: exact ends, no step back,
 * clamped input. The others pin single points and the default curve's character. A new curve is
 * covered by the first two only once it is added to that list.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace fl {
namespace {

constexpr Ease kAllEases[] = {Ease::Linear,   Ease::InSine,    Ease::OutSine,   Ease::InOutSine,
                              Ease::InQuad,   Ease::OutQuad,   Ease::InOutQuad, Ease::InCubic,
                              Ease::OutCubic, Ease::InOutCubic};

TEST(Ease, EveryEaseStartsAtZeroEndsAtOneAndNeverGoesBack) {
  for (Ease ease : kAllEases) {
    SCOPED_TRACE(static_cast<int>(ease));
    EXPECT_EQ(easeProgress(ease, 0), 0.0f);
    EXPECT_EQ(easeProgress(ease, 1), 1.0f);
    float last = 0;
    for (int i = 1; i <= 100; ++i) {
      float v = easeProgress(ease, i / 100.0f);
      EXPECT_GE(v, last) << "at " << i / 100.0f;
      EXPECT_LE(v, 1.0f);
      last = v;
    }
  }
}

TEST(Ease, OutOfRangeProgressIsClamped) {
  for (Ease ease : kAllEases) {
    EXPECT_EQ(easeProgress(ease, -0.5f), 0.0f);
    EXPECT_EQ(easeProgress(ease, 1.5f), 1.0f);
    // NaN fails every ordered comparison, so a plain range check could let it through; it has to
    // give 0.
    EXPECT_EQ(easeProgress(ease, std::numeric_limits<float>::quiet_NaN()), 0.0f);
  }
}

// For example, InOutQuad at 0.25 is 2 * 0.25² = 0.125, and at 0.75 it mirrors that: 1 - 0.125 =
// 0.875.
TEST(Ease, ShapesAtKnownPoints) {
  const float pi = 3.14159265f;
  struct Case {
    Ease ease;
    float t;
    float expected;
  } cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InSine, 0.5f, 1 - std::cos(pi / 4)},  // slow start: below the line
      {Ease::OutSine, 0.5f, std::sin(pi / 4)},
      {Ease::InOutSine, 0.25f, (1 - std::cos(pi / 4)) / 2},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.5f, 0.5f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(easeProgress(c.ease, c.t), c.expected, 1e-6f)
        << "ease " << static_cast<int>(c.ease) << " at " << c.t;
}

TEST(Ease, TheDefaultEaseSlowsIntoTheEnd) {
  EXPECT_GT(easeProgress(kDefaultEase, 0.5f), 0.5f);
}

}  // namespace
}  // namespace fl
