// What value tweens hold: their getters and setters keep what they capture while the tween
// runs (also while the store moves its records and when a sequence takes the tween over) and
// let it go exactly once when the tween ends; empty functions are refused.
#include <array>
#include <functional>
#include <memory>

#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "tween_fixture.h"

namespace fl::test {
namespace {

using ValueFunctions = TweenTest;

TEST_F(ValueFunctions, CapturesLiveWhileTheTweenRunsAndAreLetGoOnceAtItsEnd) {
  // Earlier tweens end first, so the store moves the later records over their places. The
  // big setter is too large to be kept inline.
  auto small = std::make_shared<float>(0.0f);
  auto big = std::make_shared<float>(0.0f);
  auto start = std::make_shared<float>(2.0f);
  float toValue = 0;
  Tween::number(0, 1, 0.25f, [](float) {});
  Tween::number(0, 1, 0.5f, [](float) {});
  Tween::number(0, 4, 1, [small](float v) { *small = v; }).setEase(Ease::Linear);
  std::array<double, 6> pad{};
  Tween::number(0, 8, 1.5f, [big, pad](float v) {
    *big = v + static_cast<float>(pad[5]);
  }).setEase(Ease::Linear);
  Tween::to([start] { return *start; }, [&toValue](float v) { toValue = v; }, 6, 1.5f)
      .setEase(Ease::Linear);
  EXPECT_EQ(small.use_count(), 2);
  EXPECT_EQ(big.use_count(), 2);
  EXPECT_EQ(start.use_count(), 2);
  frames(3);  // the two short ones ended and were swept away
  EXPECT_FLOAT_EQ(*small, 3);
  EXPECT_FLOAT_EQ(*big, 4);
  EXPECT_FLOAT_EQ(toValue, 4);
  EXPECT_EQ(small.use_count(), 2);
  EXPECT_EQ(big.use_count(), 2);
  EXPECT_EQ(start.use_count(), 2);
  frames(1);
  EXPECT_FLOAT_EQ(*small, 4);
  EXPECT_EQ(small.use_count(), 1);  // the setter went with its tween
  frames(2);
  EXPECT_FLOAT_EQ(*big, 8);
  EXPECT_FLOAT_EQ(toValue, 6);
  EXPECT_EQ(big.use_count(), 1);
  EXPECT_EQ(start.use_count(), 1);
}

TEST_F(ValueFunctions, ASequenceKeepsAnAppendedTweensFunctionsUntilItEnds) {
  auto value = std::make_shared<float>(1.0f);
  Tween step = Tween::to([value] { return *value; }, [value](float v) { *value = v; }, 3, 1)
                   .setEase(Ease::Linear);
  Sequence seq = Sequence::create();
  seq.append(step);
  frames(6);  // the store sweeps the handed-over record meanwhile
  EXPECT_FLOAT_EQ(*value, 3);
  EXPECT_FALSE(seq.isActive());
  EXPECT_EQ(value.use_count(), 1);
}

TEST_F(ValueFunctions, ATweenInThePlaceOfAnEndedOneUsesOnlyItsOwnFunctions) {
  // Ten zero-second tweens with getters end in their first update; the store gives their
  // places to the next tweens, whatever kind of setter those hold, and none of them may read
  // or write through the functions of the tweens that had the places before.
  int staleReads = 0, staleWrites = 0;
  auto startNew = [](int kind, float* out) {
    switch (kind) {
      case 0:  // a plain lambda
        return Tween::number(2, 6, 1, [out](float v) { *out = v; });
      case 1: {  // a capture that must be let go
        auto keep = std::make_shared<int>(0);
        return Tween::number(2, 6, 1,
                             [out, keep](float v) { *out = v + static_cast<float>(*keep); });
      }
      default:  // a std::function
        return Tween::number(2, 6, 1, std::function<void(float)>([out](float v) { *out = v; }));
    }
  };
  // Each round's tweens run on through the later rounds: what they write into stays alive.
  std::array<std::array<float, 10>, 3> rounds{};
  for (int kind = 0; kind < 3; ++kind) {
    SCOPED_TRACE(kind);
    for (int i = 0; i < 10; ++i)
      Tween::to([&staleReads] { return static_cast<float>(++staleReads); },
                [&staleWrites](float) { ++staleWrites; }, 1, 0);
    frames(1);
    int writesBefore = staleWrites;
    std::array<float, 10>& values = rounds[kind];
    for (float& v : values) startNew(kind, &v).setEase(Ease::Linear);
    frames(1);
    for (float v : values) EXPECT_FLOAT_EQ(v, 3);  // 2 + 4 * 0.25
    EXPECT_EQ(staleWrites, writesBefore);
  }
  EXPECT_EQ(staleWrites, 30);  // each ended tween wrote its end once
}

TEST_F(ValueFunctions, EmptyFunctionsAreRefusedWithAnError) {
  std::function<float()> noGetter;
  std::function<void(float)> noSetter;
  std::function<int()> noIntGetter;
  float v = 0;
  EXPECT_FALSE(Tween::to(
                   noGetter, [&](float x) { v = x; }, 1, 1)
                   .isActive());
  EXPECT_FALSE(Tween::number(0, 1, 1, noSetter).isActive());
  EXPECT_FALSE(Tween::toInt(
                   noIntGetter, [](int) {}, 1, 1)
                   .isActive());
  ASSERT_EQ(logged.size(), 3u);
  for (const auto& line : logged) EXPECT_NE(line.find("skipped"), std::string::npos) << line;
  frames(4);
  EXPECT_EQ(v, 0);
  EXPECT_EQ(tweens().activeCount(), 0u);
}

TEST_F(ValueFunctions, SetTargetKeepsANodeTweenOnANode) {
  Node* other = Node::create("Other");
  Tween t = Tween::moveLocalX(node, 4, 1).setEase(Ease::Linear);
  t.setTarget(nullptr);  // refused: the tween would have nothing to move
  ASSERT_EQ(logged.size(), 1u);
  frames(2);
  EXPECT_FLOAT_EQ(node->localPosition().x, 2);
  t.setTarget(other);  // moves the other node from here on
  frames(2);
  EXPECT_FLOAT_EQ(other->localPosition().x, 4);
  EXPECT_FLOAT_EQ(node->localPosition().x, 2);
}

}  // namespace
}  // namespace fl::test
