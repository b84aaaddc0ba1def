// Sequences: steps one after another, callbacks in order, intervals, loops of the whole
// sequence, and the end of a sequence whose node goes away.
#include "engine/tween/sequence.h"

#include "tween_fixture.h"

namespace fl::test {
namespace {

using Sequences = TweenTest;

TEST_F(Sequences, StepsRunInOrderEachFromWhereTheLastEnded) {
  std::vector<std::string> trace;
  // Records the frame number and the height with each entry, so the trace shows both the order and
  // the frame in which a callback ran.
  auto at = [&](const std::string& what) {
    trace.push_back(what + "@" + std::to_string(world.clock().frameCount) +
                    " y=" + std::to_string(static_cast<int>(node->localPosition().y)));
  };
  Sequence s = Sequence::create()
                   .append(Tween::moveLocalY(node, 4, 1).setEase(Ease::Linear).onComplete([&] {
                     at("step1");
                   }))
                   .appendCallback([&] { at("callback"); })
                   .appendInterval(0.5f)
                   .append(Tween::moveLocalY(node, 0, 0.5f).setEase(Ease::Linear))
                   .appendCallback([&] { at("last"); })
                   .onComplete([&] { at("done"); });
  // 1 + 0.5 + 0.5 seconds; callbacks take no time. The sequence thus ends in frame 8, and a
  // callback runs in the same frame as the end of the step before it.
  EXPECT_DOUBLE_EQ(s.duration(), 2.0);
  frames(2);
  EXPECT_FLOAT_EQ(node->localPosition().y, 2);
  frames(3);  // 1.25 s: inside the interval
  EXPECT_FLOAT_EQ(node->localPosition().y, 4);
  frames(2);  // 1.75 s: half of the way back from 4
  EXPECT_FLOAT_EQ(node->localPosition().y, 2);
  frames(4);
  EXPECT_EQ(trace, (std::vector<std::string>{"step1@4 y=4", "callback@4 y=4", "last@8 y=0",
                                             "done@8 y=0"}));
  EXPECT_FALSE(s.isActive());
}

// Five seconds in one step cover the whole 2 s sequence. Time left over from one step carries into
// the next, and the callbacks between them still run in their places. The second move gets a
// single update, already at its end, so it reports x = 2.
TEST_F(Sequences, OneLongFrameRunsEveryStepAndCallbackInOrder) {
  std::vector<std::string> trace;
  Sequence::create()
      .append(Tween::moveLocalX(node, 1, 1).onComplete([&] { trace.push_back("a"); }))
      .appendCallback([&] { trace.push_back("b"); })
      .append(Tween::moveLocalX(node, 2, 1).onUpdate([&] {
        trace.push_back("c at x=" + std::to_string(int(node->localPosition().x)));
      }))
      .appendCallback([&] { trace.push_back("d"); })
      .onComplete([&] { trace.push_back("end"); });
  world.step(5);
  EXPECT_EQ(trace, (std::vector<std::string>{"a", "b", "c at x=2", "d", "end"}));
  EXPECT_FLOAT_EQ(node->localPosition().x, 2);
}

// A step reads its start when its turn comes, not when it is appended. The node is put at 2 during
// the interval, so half a second into the step it is half way from 2 to 4.
TEST_F(Sequences, AnAppendedTweenWaitsForItsTurn) {
  Sequence::create().appendInterval(1).append(Tween::moveLocalX(node, 4, 1).setEase(Ease::Linear));
  frames(3);
  EXPECT_FLOAT_EQ(node->localPosition().x, 0);
  node->setLocalPosition({2, 0, 0});  // where the step will start from
  frames(3);
  EXPECT_FLOAT_EQ(node->localPosition().x, 3);
}

TEST_F(Sequences, AStepsLoopsAndDelayCountAsItsLength) {
  std::vector<std::string> trace;
  Sequence s = Sequence::create()
                   .append(Tween::moveLocalX(node, 2, 0.5f)
                               .setEase(Ease::Linear)
                               .setDelay(0.5f)
                               .setLoops(2, LoopType::Yoyo))
                   .appendCallback([&] { trace.push_back("after"); });
  // The delay counts once and the loop time twice: 0.5 + 2 * 0.5. The callback therefore has to
  // wait until the yoyo is back at 0, six frames in.
  EXPECT_DOUBLE_EQ(s.duration(), 1.5);
  frames(2);
  EXPECT_FLOAT_EQ(node->localPosition().x, 0);
  frames(1);
  EXPECT_FLOAT_EQ(node->localPosition().x, 1);
  frames(2);
  EXPECT_FLOAT_EQ(node->localPosition().x, 1);  // half way back
  EXPECT_TRUE(trace.empty());
  frames(1);
  EXPECT_FLOAT_EQ(node->localPosition().x, 0);
  EXPECT_EQ(trace, (std::vector<std::string>{"after"}));
}

// Like the level bees: down, turn, up, back, forever.
TEST_F(Sequences, AnEndlessSequenceStartsEveryPassOver) {
  int turns = 0, passes = 0;
  bool completed = false;
  Sequence s = Sequence::create()
                   .append(Tween::moveLocalY(node, -8, 1).setEase(Ease::InSine))
                   .appendCallback([&] {
                     ++turns;
                     // Odd turns face 180 and even ones 0, so the angle tells which pass ran the
                     // callback last.
                     node->setLocalEulerAngles({0, 0, 180.0f * (turns % 2)});
                   })
                   .append(Tween::moveLocalY(node, 12, 2).setEase(Ease::InSine))
                   .append(Tween::moveLocalX(node, 3, 1).setEase(Ease::Linear))
                   .setLoops(-1)
                   .onStepComplete([&] { ++passes; })
                   .onComplete([&] { completed = true; });
  // One pass lasts 1 + 2 + 1 seconds, which is 16 frames.
  frames(16);
  EXPECT_EQ(passes, 1);
  EXPECT_EQ(node->localPosition(), Vec3(3, 12, 0));
  // Later passes reuse the starts read in the first one. Without that, step 1 would set out from y
  // = 12 and every pass would take a different path.
  frames(2);  // half of step 1 again: from its first start (0, 0), not from (3, 12)
  EXPECT_FLOAT_EQ(node->localPosition().y, -8 * easeProgress(Ease::InSine, 0.5f));
  frames(2);
  EXPECT_EQ(turns, 2);
  EXPECT_EQ(node->localEulerAngles().z, 0);
  // Now 180 frames in all: 11 full passes and 4 frames more. Those 4 frames finish step 1 again,
  // so turns is one ahead of passes.
  frames(16 * 10);
  EXPECT_EQ(passes, 11);
  EXPECT_EQ(turns, 12);
  EXPECT_TRUE(s.isActive());
  EXPECT_FALSE(completed);
}

// A pass takes two frames. After five frames two passes are done and the third is half way; it
// ends in frame 6, and the frames after that must not run the callback or the completion again.
TEST_F(Sequences, FinitePassesCompleteOnce) {
  int calls = 0, completions = 0;
  Sequence::create()
      .append(Tween::moveLocalX(node, 1, 0.5f))
      .appendCallback([&] { ++calls; })
      .setLoops(3)
      .onComplete([&] { ++completions; });
  frames(5);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(completions, 0);
  frames(10);
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(completions, 1);
}

// The sequence has no length, yet nothing runs while it is being built. The first update then runs
// both callbacks and the completion in order.
TEST_F(Sequences, ASequenceOfOnlyCallbacksRunsOnTheNextUpdate) {
  std::vector<int> order;
  Sequence::create()
      .appendCallback([&] { order.push_back(1); })
      .appendCallback([&] { order.push_back(2); })
      .onComplete([&] { order.push_back(3); });
  EXPECT_TRUE(order.empty());
  frames(1);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

// After five frames the second step is playing. The first round destroys the node of the step that
// is already done, the second round the node of the step in progress; both must end the sequence,
// since a later pass would need either node.
TEST_F(Sequences, ASequenceEndsWhenTheNodeOfAnyStepIsDestroyed) {
  Node* second = Node::create("Second");
  for (int which : {0, 1}) {
    Node* doomed = which == 0 ? node : second;
    SCOPED_TRACE(doomed->name());
    int calls = 0;
    bool completed = false;
    Sequence s = Sequence::create()
                     .append(Tween::moveLocalX(node, 1, 1))
                     .appendCallback([&] { ++calls; })
                     .append(Tween::moveLocalX(second, 1, 1))
                     .setLoops(-1)
                     .onComplete([&] { completed = true; });
    frames(5);
    EXPECT_EQ(calls, 1);
    Node::destroy(doomed);
    frames(1);
    EXPECT_FALSE(s.isActive());
    // Five seconds, longer than two passes, so a sequence still running would call the callback
    // again.
    frames(20);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(completed);
    // Gives the next round two live nodes, whichever was destroyed in this one.
    node = Node::create("Mover");
    second = Node::create("Second");
  }
}

// Once appended, the step's handle stands for the sequence that plays it: it reads as active with
// it, and killing it ends the whole sequence without completion.
TEST_F(Sequences, KillingAStepKillsItsSequence) {
  bool completed = false;
  Tween step = Tween::moveLocalX(node, 1, 1);
  Sequence s = Sequence::create().append(step).onComplete([&] { completed = true; });
  frames(1);
  EXPECT_TRUE(step.isActive());
  step.kill();
  EXPECT_FALSE(s.isActive());
  EXPECT_FALSE(step.isActive());
  frames(8);
  EXPECT_FALSE(completed);
  EXPECT_LT(node->localPosition().x, 1);
}

// An endless sequence has no last pass to jump to, so kill(true) finishes the current one: the
// rest of the first move, the callback, the second move and then onComplete, with no new pass
// begun.
TEST_F(Sequences, KillWithCompletionPlaysTheRestOfThePassAtOnce) {
  std::vector<std::string> trace;
  Sequence s = Sequence::create()
                   .append(Tween::moveLocalX(node, 1, 1))
                   .appendCallback([&] { trace.push_back("middle"); })
                   .append(Tween::moveLocalY(node, 5, 1))
                   .setLoops(-1)
                   .onComplete([&] { trace.push_back("done"); });
  frames(1);
  s.kill(true);
  EXPECT_EQ(trace, (std::vector<std::string>{"middle", "done"}));
  EXPECT_EQ(node->localPosition(), Vec3(1, 5, 0));
  frames(8);
  EXPECT_EQ(trace.size(), 2u);
}

// The inner sequence acts as one 2 s step and is played again in each outer pass. Frame 6 is half
// way back in its first run, frame 12 is the far end of its second run, and frame 16 ends both.
TEST_F(Sequences, ASequenceInsideASequence) {
  Sequence inner = Sequence::create()
                       .append(Tween::moveLocalX(node, 2, 1).setEase(Ease::Linear))
                       .append(Tween::moveLocalX(node, 0, 1).setEase(Ease::Linear));
  int passes = 0;
  Sequence::create().append(inner).appendCallback([&] { ++passes; }).setLoops(2);
  frames(6);
  EXPECT_FLOAT_EQ(node->localPosition().x, 1);
  frames(6);
  EXPECT_EQ(passes, 1);
  EXPECT_FLOAT_EQ(node->localPosition().x, 2);
  frames(4);
  EXPECT_EQ(passes, 2);
  EXPECT_FLOAT_EQ(node->localPosition().x, 0);
}

TEST_F(Sequences, BuildingMistakesAreLoggedAndSkipped) {
  Sequence other = Sequence::create();
  Tween taken = Tween::moveLocalX(node, 1, 1);
  // Hands the tween to other, so that s must refuse it below and its own setLoops must be refused
  // too.
  other.append(taken);
  // Five seconds of interval keep s running through the single frame stepped below, so the late
  // append is refused for having started and not for having ended.
  Sequence s = Sequence::create().appendInterval(5);
  struct Case {
    const char* name;
    std::function<void()> act;
    // A piece of the text expected in the logged line.
    const char* line;
  } cases[] = {
      {"tween of another sequence", [&] { s.append(taken); }, "already plays"},
      {"endless tween", [&] { s.append(Tween::moveLocalY(node, 1, 1).setLoops(-1)); }, "endless"},
      {"itself", [&] { s.append(s); }, "itself"},
      {"a gone tween", [&] { s.append(Tween()); }, "ended"},
      {"negative interval", [&] { s.appendInterval(-1); }, "finite number"},
      {"loops of a step", [&] { taken.setLoops(3); }, "belongs to a sequence"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Lets each case count its own message alone.
    logged.clear();
    c.act();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find(c.line), std::string::npos) << logged[0];
  }
  // All cases that append act on the same s, so an unchanged length shows that none of the refused
  // steps was added.
  EXPECT_DOUBLE_EQ(s.duration(), 5);
  frames(1);
  logged.clear();
  s.append(Tween::moveLocalY(node, 1, 1));  // too late: the sequence has started
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("before it starts"), std::string::npos);
}

}  // namespace
}  // namespace fl::test
