// Kit timers: ids, the exact tick (surplus carry, one firing per pass, changes during a pass),
// late calls, pause and contained failures.
#include <gtest/gtest.h>

#include <stdexcept>

#include "kit/core/lm_timer.h"
#include "kit_fixture.h"

namespace kit::test {
namespace {

// Steps a world frame by frame and checks which callbacks ran and how much time each timer holds
// in `tm`. LmTimer is static, so its list and id counter can outlive a test; the fixture resets it
// on both sides, and the tests that name id 1001 depend on that. Callbacks made by mark() append
// to `fired`, which makes the order of firings within one pass testable.
class Timers : public KitTest {
 protected:
  Timers() { LmTimer::reset(); }
  ~Timers() override { LmTimer::reset(); }
  void steps(int frames, float dt) {
    for (int i = 0; i < frames; ++i) world.step(dt);
  }
  std::vector<std::string> fired;
  std::function<void()> mark(std::string name) {
    return [this, name] { fired.push_back(name); };
  }
};

TEST_F(Timers, IdsCountUpFrom1001AndAreNeverReused) {
  EXPECT_EQ(LmTimer::SetTimeout(1, [] {}), 1001);
  EXPECT_EQ(LmTimer::SetInterval(
                1, [] {}, -1),
            1002);
  // Clearing empties the list but leaves the id counter alone, so the next id is 1003 and a stale
  // id cannot reach a newer timer.
  LmTimer::ClearTimers();
  EXPECT_EQ(LmTimer::SetTimeout(1, [] {}), 1003);
  ASSERT_NE(fl::Node::findActive("TimerNode"), nullptr);
  world.step(0.1f);
  EXPECT_TRUE(fl::Node::findActive("TimerNode")->persistent());
}

TEST_F(Timers, FiringsFollowTheFrameTimeWithSurplusCarriedAndNoCatchingUp) {
  struct Case {
    const char* name;
    float life;
    int times;
    std::vector<float> frames;
    std::vector<int> firedAfterFrame;  // cumulative firings after each frame
    float tmAtEnd;                     // -1: the timer has left the list
  };
  // `tm` grows by the frame time, and a firing takes one life off it. With 3 s frames, frame 4
  // reaches 12, fires and keeps 2; frame 7 reaches 11 and keeps 1; frame 10 reaches exactly 10 and
  // keeps 0. The 25 s frame fires once and keeps 15, then 15.5 fires and keeps 5.5, and the last
  // frame ends at 6.
  const Case cases[] = {
      {"3 s frames on a 10 s interval do not drift",
       10,
       -1,
       {3, 3, 3, 3, 3, 3, 3, 3, 3, 3},
       {0, 0, 0, 1, 1, 1, 2, 2, 2, 3},
       0},
      {"a 25 s frame fires once, the rest next frame", 10, -1, {25, 0.5f, 0.5f}, {1, 2, 2}, 6},
      {"three times then gone", 1, 3, {1, 1, 1, 1}, {1, 2, 3, 3}, -1},
      {"a one-shot fires once", 3, 1, {2, 2, 2}, {0, 1, 1}, -1},
      {"exactly the life fires", 2, -1, {2}, {1}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The callback refers to this iteration's `count`, so an endless interval left from the
    // previous case would write to a dead variable.
    LmTimer::ClearTimers();
    int count = 0;
    int id = LmTimer::SetInterval(
        c.life, [&] { ++count; }, c.times);
    for (size_t f = 0; f < c.frames.size(); ++f) {
      world.step(c.frames[f]);
      EXPECT_EQ(count, c.firedAfterFrame[f]) << "after frame " << f;
    }
    TimerComponent* t = LmTimer::GetTimer(id);
    if (c.tmAtEnd < 0) {
      EXPECT_EQ(t, nullptr);
    } else {
      ASSERT_NE(t, nullptr);
      EXPECT_FLOAT_EQ(t->tm, c.tmAtEnd);
    }
  }
}

TEST_F(Timers, FiredOrClearedIdsAreForgottenAndUnknownIdsChangeNothing) {
  int a = LmTimer::SetTimeout(3, mark("a"));
  LmTimer::SetInterval(1, mark("b"), -1);
  LmTimer::ClearTimer(999999);
  // On the third pass the one-shot fires and leaves the list ahead of the interval, yet the
  // interval still gets its turn in that pass.
  steps(3, 1);
  EXPECT_EQ(fired, (std::vector<std::string>{"b", "b", "a", "b"})) << "list order within a pass";
  EXPECT_EQ(LmTimer::GetTimer(a), nullptr);
  LmTimer::ClearTimer(a);
  steps(1, 1);
  EXPECT_EQ(fired.size(), 5u) << "the interval kept running";
}

TEST_F(Timers, OneShotLeavesTheListBeforeItsFunctionRuns) {
  int id = 0;
  bool seenInList = true;
  // `id` is captured by reference because it is assigned only after the lambda exists.
  // `seenInList` starts true, so a callback that never runs fails the test too.
  id = LmTimer::SetTimeout(1, [&] { seenInList = LmTimer::GetTimer(id) != nullptr; });
  steps(1, 1);
  EXPECT_FALSE(seenInList);
}

TEST_F(Timers, TimerMadeDuringAPassIsVisitedInThatPass) {
  LmTimer::SetTimeout(1, [&] {
    fired.push_back("f");
    LmTimer::SetTimeout(0, mark("g"));
    LmTimer::SetTimeout(0.5f, mark("h"));  // gets this frame's second at once
  });
  steps(1, 1);
  EXPECT_EQ(fired, (std::vector<std::string>{"f", "g", "h"}));
}

TEST_F(Timers, RemovalAtTheCurrentPositionSkipsTheTimerThatShiftsIn) {
  int a = 0;
  a = LmTimer::SetInterval(
      1, [&] { LmTimer::ClearTimer(a); }, -1);
  int b = LmTimer::SetInterval(
      100, [] {}, -1);
  int c = LmTimer::SetInterval(
      100, [] {}, -1);
  // The pass walks by index: clearing a at index 0 moves b there, and the walk goes on to index 1,
  // which is now c.
  steps(1, 1);
  EXPECT_FLOAT_EQ(LmTimer::GetTimer(b)->tm, 0) << "b shifted into a's place and was skipped";
  EXPECT_FLOAT_EQ(LmTimer::GetTimer(c)->tm, 1);
  steps(1, 1);
  EXPECT_FLOAT_EQ(LmTimer::GetTimer(b)->tm, 1);
}

TEST_F(Timers, LateCallIsScheduledOnceUntilItFires) {
  int target = 0;
  TimerFuncKey key{&target, "refresh"};
  LmTimer::CallerLate(1, key, mark("late"));
  LmTimer::CallerLate(1, key, mark("late"));
  LmTimer::CallerLate(1, TimerFuncKey{&target, "other"}, mark("other"));
  // Two frames give 1.2 s, enough for the 1 s delay. The key is target plus name, so "other" is
  // scheduled beside "refresh" on the same target.
  steps(2, 0.6f);
  EXPECT_EQ(fired, (std::vector<std::string>{"late", "other"}));
  LmTimer::CallerLate(1, key, mark("again"));
  steps(2, 0.6f);
  EXPECT_EQ(fired.back(), "again");
}

TEST_F(Timers, ClearedLateCallKeepsItsFunctionBlocked) {
  int target = 0;
  TimerFuncKey key{&target, "refresh"};
  LmTimer::CallerLate(1, key, mark("late"));
  LmTimer::ClearTimers();
  // Firing is what frees a key, and ClearTimers fires nothing, so this call is dropped although
  // the list is empty.
  LmTimer::CallerLate(1, key, mark("late"));
  steps(3, 1);
  EXPECT_TRUE(fired.empty());
}

TEST_F(Timers, PausedAppDoesNotAdvanceTimers) {
  LmTimer::SetTimeout(10, mark("t"));
  steps(5, 1);
  world.setApplicationPaused(true);
  steps(60, 1);
  world.setApplicationPaused(false);
  EXPECT_TRUE(fired.empty());
  // 5 s before the pause and 4 s after make 9 of 10; the 60 paused seconds count for nothing.
  steps(4, 1);
  EXPECT_TRUE(fired.empty());
  steps(1, 1);
  EXPECT_EQ(fired, std::vector<std::string>{"t"});
}

TEST_F(Timers, TimeScaleZeroHoldsEveryTimer) {
  int id = LmTimer::SetInterval(1, mark("t"), -1);
  world.setTimeScale(0);
  steps(10, 1);
  EXPECT_TRUE(fired.empty());
  EXPECT_FLOAT_EQ(LmTimer::GetTimer(id)->tm, 0);
}

TEST_F(Timers, ThrowingFunctionIsContainedAndOthersKeepRunning) {
  LmTimer::SetInterval(
      1, [] { throw std::runtime_error("boom"); }, -1);
  LmTimer::SetInterval(1, mark("b"), -1);
  steps(2, 1);
  EXPECT_EQ(fired, (std::vector<std::string>{"b", "b"}));
  EXPECT_TRUE(log.has("E:[LmCommon]:timer 1001 failed: boom"));
  EXPECT_NE(LmTimer::GetTimer(1001), nullptr) << "the failing interval stays scheduled";
}

}  // namespace
}  // namespace kit::test

namespace kit::test {
namespace {

TEST_F(KitTest, ReplacedTimerNodeDoesNotAdvanceTheNewTimersTwice) {
  LmTimer::SetTimeout(10, [] {});
  world.step(0.25f);  // the first node ticks
  LmTimer::reset();   // its removal waits for the end of the next frame
  int fired = 0;
  LmTimer::SetTimeout(1, [&] { ++fired; });
  // If the old node also ticked the new list in its last frame, these steps would add up to 1 s
  // and fire early.
  for (int i = 0; i < 3; ++i) world.step(0.25f);
  EXPECT_EQ(fired, 0) << "0.75 s of a 1 s timer";
  world.step(0.25f);
  EXPECT_EQ(fired, 1);
  LmTimer::reset();
}

}  // namespace
}  // namespace kit::test
