// The pointer changes a window read, taken one per step.
#include "engine/core/pointer_queue.h"

#include <gtest/gtest.h>

namespace fl {
namespace {

using Kind = PointerSample::Kind;

// Four changes are queued but five steps taken. Each of the first four takes one change; the fifth
// finds the queue empty, clears the release flag and leaves the position where it was.
TEST(PointerQueue, EveryChangeIsTakenByItsOwnStepInOrder) {
  PointerQueue queue;
  queue.push({Kind::Press, {10, 20}});
  queue.push({Kind::Move, {30, 40}});
  queue.push({Kind::Move, {50, 60}});
  queue.push({Kind::Release, {70, 80}});
  PointerState p;
  struct Step {
    bool pressed, held, released;
    Vec2 at;
  };
  const Step expected[] = {{true, true, false, {10, 20}},
                           {false, true, false, {30, 40}},
                           {false, true, false, {50, 60}},
                           {false, false, true, {70, 80}},
                           {false, false, false, {70, 80}}};
  for (const Step& e : expected) {
    queue.applyNext(p);
    EXPECT_EQ(p.pressedThisFrame, e.pressed);
    EXPECT_EQ(p.held, e.held);
    EXPECT_EQ(p.releasedThisFrame, e.released);
    EXPECT_EQ(p.screenPosition, e.at);
  }
  // The step on the empty queue does not count as a change applied.
  EXPECT_EQ(queue.applied(), 4);
  EXPECT_EQ(queue.waiting(), 0u);
}

// If one step took both changes, the pointer would never be seen as held and the tap could be
// missed.
TEST(PointerQueue, AQuickTapIsAPressStepThenAReleaseStep) {
  PointerQueue queue;
  queue.push({Kind::Press, {1, 1}});
  queue.push({Kind::Release, {1, 1}});
  PointerState p;
  queue.applyNext(p);
  EXPECT_TRUE(p.pressedThisFrame);
  EXPECT_FALSE(p.releasedThisFrame) << "the release waits for the next step";
  queue.applyNext(p);
  EXPECT_FALSE(p.pressedThisFrame);
  EXPECT_TRUE(p.releasedThisFrame);
  EXPECT_FALSE(p.held);
}

// The stray release is still taken from the queue and moves the pointer; only the release flag is
// withheld.
TEST(PointerQueue, AReleaseWithoutAHeldPointerIsNoRelease) {
  PointerQueue queue;
  queue.push({Kind::Release, {5, 5}});
  PointerState p;
  queue.applyNext(p);
  EXPECT_FALSE(p.releasedThisFrame);
  EXPECT_EQ(p.screenPosition, (Vec2{5, 5}));
}

// Pushes 32 changes without a step between them. Moves may be merged to keep the queue short, but
// a press or release may not.
TEST(PointerQueue, ALongQueueMergesMovesButKeepsEveryPressAndRelease) {
  PointerQueue queue;
  queue.push({Kind::Press, {0, 0}});
  for (int i = 1; i <= 30; ++i) queue.push({Kind::Move, {float(i), 0}});
  queue.push({Kind::Release, {31, 0}});
  EXPECT_LE(queue.waiting(), PointerQueue::kMaxWaiting + 1);
  PointerState p;
  int presses = 0, releases = 0;
  float lastMove = 0;
  while (queue.waiting() > 0) {
    queue.applyNext(p);
    presses += p.pressedThisFrame;
    releases += p.releasedThisFrame;
    // The press step also has held set, so it is left out to look at moves alone.
    if (p.held && !p.pressedThisFrame) {
      EXPECT_GT(p.screenPosition.x, lastMove) << "moves stay in order";
      lastMove = p.screenPosition.x;
    }
  }
  EXPECT_EQ(presses, 1);
  EXPECT_EQ(releases, 1);
  EXPECT_EQ(lastMove, 30) << "the last move before the release survives the merging";
  // Merged moves still count: one press, 30 moves and one release make 32, however few steps it
  // took.
  EXPECT_EQ(queue.applied(), 32);
}

}  // namespace
}  // namespace fl
