/*
 * Checks coroutines and delayed calls that belong to a component and are driven by world.step(). A
 * routine runs to its first wait inside startRoutine and is resumed by later frames, so a counter
 * reads one higher than the number of frames. Deactivating or destroying the node ends its
 * routines, while disabling just the component does not. Delayed calls differ: they go on while
 * the node is inactive. A last test covers the seeded random ranges.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/time/random.h"

namespace fl {
namespace {

struct Host : Component {
  FL_COMPONENT(Host)
};

class Routines : public ::testing::Test {
 protected:
  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step(1 / 60.f);
  }
  // Must be declared before node and host: members are initialised in this order, and Node::create
  // needs a world to exist.
  World world;
  Node* node = Node::create("Host");
  Host* host = node->addComponent<Host>();
  std::vector<std::string> trace;
};

// Notes the frame count after each kind of wait. The references are kept across the waits, so what
// they refer to must outlive the routine.
Routine waits(std::vector<std::string>& trace, const World& w) {
  trace.push_back("begin@" + std::to_string(w.clock().frameCount));
  co_await nextFrame();
  trace.push_back("frame@" + std::to_string(w.clock().frameCount));
  co_await wait(0);
  trace.push_back("zero@" + std::to_string(w.clock().frameCount));
  co_await wait(0.5f);
  trace.push_back("half@" + std::to_string(w.clock().frameCount));
}

TEST_F(Routines, RunToFirstWaitAtOnceThenResumeOnFrames) {
  host->startRoutine(waits(trace, world));
  EXPECT_EQ(trace, (std::vector<std::string>{"begin@0"}));
  frames(40);
  // wait(0) still costs a frame, and half a second at 60 frames a second is 30 more: 2 + 30 = 32.
  EXPECT_EQ(trace, (std::vector<std::string>{"begin@0", "frame@1", "zero@2", "half@32"}));
  EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(Routines, WaitFollowsTimeScale) {
  world.setTimeScale(0.5f);
  host->startRoutine(waits(trace, world));
  frames(80);
  // At half speed the same wait takes 60 frames, 2 + 60 = 62, while nextFrame and wait(0) still
  // take one each.
  EXPECT_EQ(trace.back(), "half@62");
}

Routine ticker(int& count) {
  for (;;) {
    ++count;
    co_await nextFrame();
  }
}

TEST_F(Routines, DeactivationStopsAndReactivationDoesNotRestart) {
  int count = 0;
  host->startRoutine(ticker(count));
  frames(3);
  // One count at the start and one for each of the three frames.
  EXPECT_EQ(count, 4);
  node->setActive(false);
  node->setActive(true);
  frames(3);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(Routines, DisabledComponentKeepsItsRoutines) {
  int count = 0;
  host->startRoutine(ticker(count));
  host->setEnabled(false);
  frames(2);
  EXPECT_EQ(count, 3);
}

TEST_F(Routines, StopOneOrAllAndDestroyStops) {
  int a = 0, b = 0;
  RoutineId ia = host->startRoutine(ticker(a));
  host->startRoutine(ticker(b));
  host->stopRoutine(ia);
  frames(2);
  // Stopped before any frame, so only the count made inside startRoutine remains.
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 3);
  host->stopAllRoutines();
  frames(2);
  EXPECT_EQ(b, 3);
  int c = 0;
  host->startRoutine(ticker(c));
  Node::destroy(node);
  frames(3);
  EXPECT_EQ(c, 2) << "runs in the frame of the destroy call, then ends with its node";
}

Routine child(std::vector<std::string>& trace) {
  trace.push_back("child-start");
  co_await nextFrame();
  trace.push_back("child-end");
}
// Waiting on a routine starts it at once, and the caller goes on in the same frame in which it
// ends.
Routine parent(std::vector<std::string>& trace) {
  co_await child(trace);
  trace.push_back("parent-after");
}

TEST_F(Routines, SubRoutineResumesItsCaller) {
  host->startRoutine(parent(trace));
  EXPECT_EQ(trace, (std::vector<std::string>{"child-start"}));
  frames(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"child-start", "child-end", "parent-after"}));
}

struct Flag : WaitCondition {
  bool ready = false;
  bool done() const override { return ready; }
};
// Takes the shared pointer by value, so the routine keeps its condition alive while it waits.
Routine waitsFor(std::shared_ptr<Flag> f, bool& resumed) {
  co_await WaitFor{f};
  resumed = true;
}

TEST_F(Routines, WaitConditionIsPolledEachFrame) {
  auto f = std::make_shared<Flag>();
  bool resumed = false;
  host->startRoutine(waitsFor(f, resumed));
  frames(3);
  EXPECT_FALSE(resumed);
  f->ready = true;
  frames(1);
  EXPECT_TRUE(resumed);
}

// Counts its own destruction, which shows when the locals of a routine are released.
struct Holder {
  int* released;
  ~Holder() { ++*released; }
};
Routine holds(int& released) {
  Holder h{&released};
  co_await wait(100);
}

TEST_F(Routines, StoppedRoutineReleasesWhatItHolds) {
  int released = 0;
  host->startRoutine(holds(released));
  EXPECT_EQ(released, 0);
  // The wait is far from over, so the destructor can only run because stopping destroys the
  // suspended routine.
  host->stopAllRoutines();
  EXPECT_EQ(released, 1);
}

// The stop comes during the first run, while startRoutine has not yet returned; the routine must
// not be resumed after its next wait.
Routine stopsItself(Host* h, int& after) {
  h->stopAllRoutines();
  co_await nextFrame();
  ++after;
}

TEST_F(Routines, StoppingFromInsideIsSafe) {
  int after = 0;
  host->startRoutine(stopsItself(host, after));
  frames(2);
  EXPECT_EQ(after, 0);
}

Routine throws() {
  co_await nextFrame();
  throw std::runtime_error("boom");
}

TEST_F(Routines, ExceptionIsLoggedAndEndsOnlyThatRoutine) {
  int count = 0;
  host->startRoutine(throws());
  host->startRoutine(ticker(count));
  frames(2);
  // The failing routine was started first, yet the ticker still runs in both frames: 1 + 2 = 3.
  EXPECT_EQ(count, 3);
  EXPECT_EQ(world.routineCount(), 1u);
}

TEST_F(Routines, RefusedOnInactiveNode) {
  node->setActive(false);
  int count = 0;
  // Id 0 means refused. The body does not run at all, or the count would already be 1.
  EXPECT_EQ(host->startRoutine(ticker(count)), 0u);
  EXPECT_EQ(count, 0);
}

// --- delayed calls ---

TEST_F(Routines, DelayedCallFiresOnceAfterItsTime) {
  int fired = 0;
  host->invoke("Go", 0.5f, [&] { ++fired; });
  EXPECT_TRUE(host->isInvoking("Go"));
  // Half a second is 30 frames, so the call is still waiting after 29.
  frames(29);
  EXPECT_EQ(fired, 0);
  frames(1);
  EXPECT_EQ(fired, 1);
  frames(60);
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(host->isInvoking("Go"));
}

TEST_F(Routines, DelayedCallsCancelByNameAndKeepTimeWhileInactive) {
  int a = 0, b = 0;
  host->invoke("A", 0.1f, [&] { ++a; });
  host->invoke("B", 0.1f, [&] { ++b; });
  host->cancelInvoke("A");
  node->setActive(false);
  // The call is due after 0.1 seconds, or 6 frames, so ten leave room to spare.
  frames(10);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1) << "fires while its node is inactive";
}

TEST_F(Routines, RepeatingCallAndDestroyEndsCalls) {
  int n = 0;
  host->invokeRepeating("R", 0, 0.25f, [&] { ++n; });
  // 31 frames are about 0.517 seconds, which takes in the calls due at 0, 0.25 and 0.5 but not the
  // one at 0.75.
  frames(31);
  EXPECT_EQ(n, 3);
  Node::destroy(host);
  frames(60);
  EXPECT_EQ(n, 3);
}

TEST(Random, SeededRangesAreRepeatableAndBounded) {
  random::seed(7);
  std::vector<int> first;
  for (int i = 0; i < 50; ++i) first.push_back(random::range(0, 3));
  random::seed(7);
  for (int i = 0; i < 50; ++i) {
    int v = random::range(0, 3);
    EXPECT_EQ(v, first[i]);
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 3) << "maximum is exclusive";
  }
  // An empty range gives its lower bound.
  EXPECT_EQ(random::range(5, 5), 5);
  for (int i = 0; i < 50; ++i) {
    float f = random::range(-1.0f, 2.0f);
    EXPECT_GE(f, -1.0f);
    // Unlike the whole-number form, the maximum itself is allowed here.
    EXPECT_LE(f, 2.0f);
  }
}

}  // namespace
}  // namespace fl
