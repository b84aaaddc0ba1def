// Lifetime: completion, kill with and without completion, kill by target, targets destroyed
// under a tween, handles that read as gone, and callbacks that kill or start tweens.
#include "engine/tween/tween.h"
#include "tween_fixture.h"

namespace fl::test {
namespace {

using Lifetime = TweenTest;

// A frame is a quarter second, so the 0.5 s tween ends in the second one. The handle must already
// read as gone while onComplete runs, which is why a kill(true) made there finds nothing left to
// complete.
TEST_F(Lifetime, CompletionRunsExactlyOnceAndTheHandleThenReadsGone) {
  int completions = 0;
  bool activeInside = true;
  // Declared before the tween is made, because the callback captures the handle by reference and
  // reads it when it runs.
  Tween t;
  t = Tween::moveLocalX(node, 1, 0.5f).onComplete([&] {
    ++completions;
    activeInside = t.isActive();
    t.kill(true);  // already complete: must not complete again
  });
  EXPECT_TRUE(t.isActive());
  EXPECT_TRUE(t.isPlaying());
  frames(2);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(activeInside);
  EXPECT_FALSE(t.isActive());
  EXPECT_FALSE(t.isPlaying());
  frames(4);
  t.kill(true);  // a gone handle does nothing
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(tweens().activeCount(), 0u);
}

// Creating an instant tween calls nothing. Its one update and its completion both come with the
// next frame, so callbacks chained after the factory call are still in time.
TEST_F(Lifetime, ZeroSecondsCompletesOnTheNextTweenUpdateNotAtOnce) {
  int completions = 0, updates = 0;
  Tween::toInt([] { return 0; }, [](int) {}, 0, 0).onUpdate([&] { ++updates; }).onComplete([&] {
    ++completions;
  });
  EXPECT_EQ(completions, 0);
  frames(1);
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(completions, 1);
  // All loops of an instant tween end in that one update too.
  int steps = 0;
  Tween::moveLocalX(node, 3, 0).setLoops(4, LoopType::Incremental).onStepComplete([&] { ++steps; });
  // The start is read at the first update, so this pins it to 0 and four loops of +3 end at 12.
  node->setLocalPosition({0, 0, 0});
  frames(1);
  EXPECT_EQ(steps, 4);
  EXPECT_FLOAT_EQ(node->localPosition().x, 12);
}

// After one of four linear quarters x is 1. The kill must leave it there: no jump to 4, no return
// to 0, and no further update in the next two seconds.
TEST_F(Lifetime, KillWithoutCompletionStopsWhereItIs) {
  bool completed = false;
  int updates = 0;
  Tween t = Tween::moveLocalX(node, 4, 1)
                .setEase(Ease::Linear)
                .onUpdate([&] { ++updates; })
                .onComplete([&] { completed = true; });
  frames(1);
  t.kill();
  EXPECT_FALSE(t.isActive());
  frames(8);
  EXPECT_FLOAT_EQ(node->localPosition().x, 1);
  EXPECT_EQ(updates, 1);
  EXPECT_FALSE(completed);
}

// Each case is killed a quarter into its first loop, and end is the x that the whole run would
// have finished on: 0 for out and back, 3 * 4 = 12 for incremental. An endless tween has no such
// point, so it settles for the end of the loop it is in.
TEST_F(Lifetime, KillWithCompletionJumpsToTheEnd) {
  struct Case {
    const char* name;
    int loops;
    LoopType type;
    float end;
  } cases[] = {
      {"one loop", 1, LoopType::Restart, 4},
      {"yoyo of two loops ends at the start", 2, LoopType::Yoyo, 0},
      {"incremental of three loops", 3, LoopType::Incremental, 12},
      {"endless: the end of the current loop", -1, LoopType::Restart, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    node->setLocalPosition({0, 0, 0});
    int completions = 0;
    Tween t =
        Tween::moveLocalX(node, 4, 1).setLoops(c.loops, c.type).onComplete([&] { ++completions; });
    frames(1);
    t.kill(true);
    EXPECT_FLOAT_EQ(node->localPosition().x, c.end);
    EXPECT_EQ(completions, 1);
    // Three seconds, as long as the longest finite case would have run, so a tween that survived
    // its kill would show up as a second completion or a changed x.
    frames(12);
    EXPECT_EQ(completions, 1);
    EXPECT_FLOAT_EQ(node->localPosition().x, c.end);
  }
}

// No update has run yet, so kill(true) has to read the start itself. It finds 3, not the 2 of
// creation time: 3 + 2 * (6 - 3) = 9, where a start of 2 would give 10.
TEST_F(Lifetime, KillWithCompletionBeforeTheFirstUpdateReadsTheStartThen) {
  node->setLocalPosition({2, 0, 0});
  Tween t = Tween::moveLocal(node, {6, 0, 0}, 1).setLoops(2, LoopType::Incremental);
  node->setLocalPosition({3, 0, 0});
  t.kill(true);
  EXPECT_FLOAT_EQ(node->localPosition().x, 9);  // from 3, two loops of +3
}

// A tween belongs to a node either because it moves it or because setTarget bound it, so a, b and
// d are counted and c is not. The second killAll returns 0 because ended tweens no longer count.
TEST_F(Lifetime, KillAllByTargetLeavesOtherNodesTweens) {
  Node* other = Node::create("Other");
  bool completed = false;
  Tween a = Tween::moveLocalX(node, 1, 1);
  Tween b = Tween::scaleLocal(node, {2, 2, 1}, 1).onComplete([&] { completed = true; });
  Tween c = Tween::moveLocalX(other, 1, 1);
  float fill = 0;
  Tween d = Tween::to([&] { return fill; }, [&](float v) { fill = v; }, 1, 1).setTarget(node);
  EXPECT_EQ(tweens().killAll(node), 3);
  EXPECT_FALSE(a.isActive());
  EXPECT_FALSE(b.isActive());
  EXPECT_FALSE(d.isActive());
  EXPECT_TRUE(c.isActive());
  frames(4);
  EXPECT_FALSE(completed);
  EXPECT_EQ(fill, 0.0f);
  EXPECT_EQ(tweens().killAll(node), 0);
}

// Destroying a node takes effect at the end of the frame, after the tweens. They therefore get one
// more update, which makes two in all, and only then do the handles read as gone. The child goes
// with its parent, and that ends the tween on the child and the one bound to it.
TEST_F(Lifetime, ATweenWhoseTargetIsDestroyedEndsWithItWithoutCompleting) {
  Node* child = Node::create("Child", node);
  bool completed = false;
  int updates = 0;
  Tween own = Tween::moveLocalX(node, 5, 1).onComplete([&] { completed = true; });
  Tween below =
      Tween::rotateLocal(child, {0, 0, 90}, 1).onUpdate([&] { ++updates; }).onComplete([&] {
        completed = true;
      });
  float fill = 0;
  Tween bound = Tween::to([&] { return fill; }, [&](float v) { fill = v; }, 1, 1).setTarget(child);
  frames(1);
  Node::destroy(node);  // removed at the end of this frame (after the tweens), with its child
  EXPECT_TRUE(below.isActive());
  frames(1);
  EXPECT_FALSE(own.isActive());
  EXPECT_FALSE(below.isActive());
  EXPECT_FALSE(bound.isActive());
  own.kill(true);  // its node is gone: nothing to complete
  // Taken after the nodes are gone, so that the eight frames below can show that neither the
  // callback nor the setter runs again.
  int updatesThen = updates;
  float fillThen = fill;
  EXPECT_EQ(updatesThen, 2);
  frames(8);
  EXPECT_FALSE(completed);
  EXPECT_EQ(updates, updatesThen);
  EXPECT_EQ(fill, fillThen);
  EXPECT_EQ(tweens().activeCount(), 0u);
}

// Setters on an empty handle can still be chained, but they keep nothing: the FAIL() callback must
// not run, not even through kill(true).
TEST_F(Lifetime, HandlesWithoutATweenReadGoneAndDoNothing) {
  Tween none;
  EXPECT_FALSE(none.isActive());
  none.setEase(Ease::InSine).setLoops(3).setDelay(1).onComplete([] { FAIL(); });
  none.kill(true);
  none.pause();
  EXPECT_FALSE(none.isPlaying());
  EXPECT_EQ(none.duration(), 0);
  Tween noNode = Tween::move(nullptr, {1, 1, 0}, 1);
  EXPECT_FALSE(noNode.isActive());
  Tween noSetter = Tween::to([] { return 0.0f; }, nullptr, 1, 1);
  EXPECT_FALSE(noSetter.isActive());
  // One line for the null node and one for the null setter, which also shows that the calls on the
  // empty handle logged nothing.
  ASSERT_EQ(logged.size(), 2u);
  EXPECT_NE(logged[0].find("no node"), std::string::npos);
  EXPECT_NE(logged[1].find("setter"), std::string::npos);
}

// A plain TEST, because the fixture would bring a world with it. The factory must then log one
// error and return a handle that reads as gone.
TEST(LifetimeWithoutWorld, FactoriesLogAndGiveAGoneHandle) {
  std::vector<std::string> lines;
  auto previous = log::setSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) lines.emplace_back(line);
  });
  Tween t = Tween::number(0, 1, 1, [](float) {});
  // Put back before the checks, since a failing ASSERT leaves the function at once and the sink
  // refers to the local lines.
  log::setSink(previous);
  EXPECT_FALSE(t.isActive());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("no world"), std::string::npos);
}

// A length of -1 is logged once and then treated as 0: the tween still reaches x = 2 and completes
// in the next frame.
TEST_F(Lifetime, NegativeOrMissingSecondsCountAsZeroWithAWarning) {
  bool completed = false;
  Tween::moveLocalX(node, 2, -1).onComplete([&] { completed = true; });
  EXPECT_EQ(logged.size(), 1u);
  frames(1);
  EXPECT_TRUE(completed);
  EXPECT_FLOAT_EQ(node->localPosition().x, 2);
}

// The second update brings the tween to its full 0.5 s, but onUpdate runs before completion is
// handled, so a kill made there still prevents onComplete.
TEST_F(Lifetime, ATweenThatKillsItselfInsideItsUpdateNeverCompletes) {
  bool completed = false;
  int updates = 0;
  Tween t;
  t = Tween::moveLocalX(node, 1, 0.5f)
          .onUpdate([&] {
            if (++updates == 2) t.kill();  // the update that would complete it
          })
          .onComplete([&] { completed = true; });
  frames(4);
  EXPECT_EQ(updates, 2);
  EXPECT_FALSE(completed);
  EXPECT_FALSE(t.isActive());
}

// The first loop ends in frame 2 and its callback kills with completion. That completes the whole
// tween at once without reporting the two loops left, so steps stays 1, and the second kill finds
// the handle gone.
TEST_F(Lifetime, KillWithCompletionInsideItsOwnCallbacksCompletesOnce) {
  int completions = 0, steps = 0;
  Tween t;
  t = Tween::moveLocalX(node, 1, 0.5f)
          .setLoops(3)
          .onStepComplete([&] {
            ++steps;
            t.kill(true);
            t.kill(true);
          })
          .onComplete([&] { ++completions; });
  frames(8);
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(completions, 1);
  EXPECT_FLOAT_EQ(node->localPosition().x, 1);
}

// Tweens created inside a callback wait for the next frame, even the instant one. Frame 2
// therefore logs just the first completion, frame 3 moves x half way from 1 to 3 and ends the
// instant tween, and frame 4 ends the second move.
TEST_F(Lifetime, ACompletionCanStartTheNextTweenWhichRunsFromTheNextFrame) {
  std::vector<std::string> trace;
  Tween::moveLocalX(node, 1, 0.5f).setEase(Ease::Linear).onComplete([&] {
    trace.push_back("first done at x=" + std::to_string(int(node->localPosition().x)));
    Tween::moveLocalX(node, 3, 0.5f).setEase(Ease::Linear).onComplete([&] {
      trace.push_back("second done");
    });
    Tween::toInt([] { return 0; }, [](int) {}, 0, 0).onComplete([&] {
      trace.push_back("instant done");
    });
  });
  frames(2);
  EXPECT_EQ(trace, (std::vector<std::string>{"first done at x=1"}));
  EXPECT_FLOAT_EQ(node->localPosition().x, 1);  // the new tween did not move yet
  frames(1);
  EXPECT_FLOAT_EQ(node->localPosition().x, 2);
  EXPECT_EQ(trace.back(), "instant done");
  frames(1);
  EXPECT_EQ(trace.back(), "second done");
}

// Tweens update in the order they were created, so the first one completes and kills the victim
// before its turn in that same frame. Other must not have moved at all.
TEST_F(Lifetime, ACallbackMayKillTweensNotYetUpdatedInTheSameFrame) {
  Node* other = Node::create("Other");
  bool victimCompleted = false;
  Tween::moveLocalX(node, 1, 0.25f).onComplete([&] { tweens().killAll(); });
  Tween victim = Tween::moveLocalX(other, 1, 0.25f).onComplete([&] { victimCompleted = true; });
  frames(2);
  EXPECT_FALSE(victimCompleted);
  EXPECT_FALSE(victim.isActive());
  EXPECT_FLOAT_EQ(other->localPosition().x, 0);
}

// The fresh tween is created once the first has ended and may take over its storage. If the old
// handle reached it, these calls would loop, delay, pause or finish it; instead it runs
// undisturbed from 1 to 5 and is at 3 after half a second.
TEST_F(Lifetime, AnEndedTweensHandleNeverReachesTheTweenThatTookItsPlace) {
  Tween ended = Tween::moveLocalX(node, 1, 0.25f);
  frames(1);
  ASSERT_FALSE(ended.isActive());
  Tween fresh = Tween::moveLocalX(node, 5, 1).setEase(Ease::Linear);
  ended.setLoops(3).setDelay(1).pause();
  ended.kill(true);
  EXPECT_TRUE(fresh.isPlaying());
  frames(2);
  EXPECT_FLOAT_EQ(node->localPosition().x, 3);
  EXPECT_DOUBLE_EQ(fresh.elapsed(), 0.5);
  frames(2);
  EXPECT_FLOAT_EQ(node->localPosition().x, 5);
}

TEST_F(Lifetime, ATweenStartedAfterOthersEndedStillWritesAfterTheOlderOnes) {
  // Both move the same node: the newer tween's value is the one that stays each frame, also
  // when it is started after tweens created before the older one have ended.
  Node* other = Node::create("Other");
  // These end in the first frame, so the store has dropped records from before the older mover
  // when the newer one is added.
  for (int i = 0; i < 3; ++i) Tween::moveLocalY(other, 1, 0.25f);
  Tween::moveLocalX(node, 8, 2).setEase(Ease::Linear);
  frames(1);
  Tween::moveLocalX(node, -4, 1).setEase(Ease::Linear);  // starts from x = 2, at the next frame
  frames(2);
  // In the frame where the newer tween starts, the older has just written 2, so it reads 2 as its
  // start. Half a second later it is at -1, while the older one alone would have left x at 3.
  EXPECT_FLOAT_EQ(node->localPosition().x, 2 + (-4 - 2) * 0.5f);
}

// A paused tween is not being advanced, yet it must still notice that its node is gone, be it the
// node it moves or one bound by setTarget. Otherwise play() would resume it on a destroyed node.
TEST_F(Lifetime, APausedTweenWhoseTargetIsDestroyedNeverResumes) {
  bool completed = false;
  Tween t = Tween::moveLocalX(node, 4, 1).onComplete([&] { completed = true; });
  float fill = 0;
  Node* holder = Node::create("Holder");
  Tween bound = Tween::to([&] { return fill; }, [&](float v) { fill = v; }, 1, 1).setTarget(holder);
  Node* other = Node::create("Other");
  Tween::moveLocalX(other, 4, 10);  // keeps running meanwhile
  frames(1);
  t.pause();
  bound.pause();
  Node::destroy(node);
  Node::destroy(holder);
  frames(2);  // destroyed at the end of the first, looked for in the second
  EXPECT_FALSE(t.isActive());
  EXPECT_FALSE(bound.isActive());
  float fillThen = fill;
  t.play();
  bound.play();
  frames(8);
  EXPECT_FALSE(completed);
  EXPECT_EQ(fill, fillThen);
  EXPECT_EQ(tweens().activeCount(), 1u);  // only Other's
}

}  // namespace
}  // namespace fl::test
