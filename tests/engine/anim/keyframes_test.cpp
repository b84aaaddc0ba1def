#include "engine/anim/keyframes.h"

#include <gtest/gtest.h>

namespace fl {
namespace {

using L = KeyInterpolation;

struct SampleCase {
  float time;
  float expected;
};

// 0 s: 10 (linear) -> 1 s: 20 (stepped) -> 2 s: 30, then a jump at 3 s from 40 to 50.
KeyCurve<float> curve() {
  return {{{0, 10, L::Linear},
           {1, 20, L::Stepped},
           {2, 30, L::Linear},
           {3, 40, L::Linear},
           {3, 50, L::Linear}}};
}

class KeyCurveSample : public ::testing::TestWithParam<SampleCase> {};

TEST_P(KeyCurveSample, ReadsTheValueAtATime) {
  EXPECT_FLOAT_EQ(curve().sample(GetParam().time), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, KeyCurveSample,
                         ::testing::Values(SampleCase{-1, 10},  // before the first key
                                           SampleCase{0, 10}, SampleCase{0.5f, 15},
                                           SampleCase{1, 20},  // on a stepped key
                                           SampleCase{1.99f, 20}, SampleCase{2, 30},
                                           SampleCase{2.5f, 35}, SampleCase{2.999f, 39.99f},
                                           SampleCase{3, 50},    // equal times: the later wins
                                           SampleCase{9, 50}));  // after the last key

TEST(KeyCurve, SingleKeyIsConstantAndNamesNeverBlend) {
  KeyCurve<float> one{{{0.5f, 7, L::Linear}}};
  EXPECT_FLOAT_EQ(one.sample(0), 7);
  EXPECT_FLOAT_EQ(one.sample(5), 7);
  EXPECT_FLOAT_EQ(one.endTime(), 0.5f);
  KeyCurve<std::string> names{{{0, "a", L::Linear}, {1, "b", L::Linear}}};
  EXPECT_EQ(names.sample(0.99f), "a");
  EXPECT_EQ(names.sample(1), "b");
}

}  // namespace
}  // namespace fl
