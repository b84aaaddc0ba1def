/*
 * Pins down when a World calls a component's lifecycle methods and in what order, by comparing the
 * whole journal with an expected list. Awake, enable and disable callbacks run inside the call
 * that causes them, while start and update wait for world.step(). Destroying only marks its
 * target: the step still updates it, then disables and destroys it. Comparing complete lists means
 * an extra or repeated callback fails a test just as a missing one does. The last tests change the
 * tree from inside callbacks, while the world is walking it.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "recorder.h"

namespace fl::test {
namespace {

using V = std::vector<std::string>;

class Lifecycle : public ::testing::Test {
 protected:
  // The journal is shared by the whole process, so lines left by an earlier test would otherwise
  // show up in this one.
  void SetUp() override { journal().clear(); }
  World world;
};

TEST_F(Lifecycle, AwakeAndEnableRunInsideAddAndActivation) {
  Node* n = Node::create("A");
  addRecorder(n, "a");
  EXPECT_EQ(journal(), (V{"a.awake", "a.onEnable"}));
  journal().clear();
  n->setActive(false);
  EXPECT_EQ(journal(), (V{"a.onDisable"}));
  journal().clear();
  n->setActive(true);
  EXPECT_EQ(journal(), (V{"a.onEnable"})) << "awake runs only the first time";
}

TEST_F(Lifecycle, StartRunsOnceBeforeFirstUpdate) {
  Node* n = Node::create("A");
  addRecorder(n, "a");
  journal().clear();
  world.step(1 / 60.f);
  world.step(1 / 60.f);
  EXPECT_EQ(journal(), (V{"a.start", "a.update", "a.update"}));
}

// Starts form a pass of their own, so an update may rely on the start of every component that was
// there when the frame began.
TEST_F(Lifecycle, StartsOfAFrameAllRunBeforeItsUpdates) {
  Node* a = Node::create("A");
  addRecorder(a, "a");
  Node* b = Node::create("B");
  addRecorder(b, "b");
  journal().clear();
  world.step(1 / 60.f);
  EXPECT_EQ(journal(), (V{"a.start", "b.start", "a.update", "b.update"}));
}

/// Starts but has no update of its own.
class StartOnly : public Component {
  FL_COMPONENT(StartOnly)
  void start() override { journal().push_back("s.start"); }
};
/// Updates through its base class.
class Ticking : public Component {
 public:
  void update() override { journal().push_back("t.update"); }
};
// Declares no update itself; the world must notice the one it inherits from Ticking.
class TickingLeaf final : public Ticking {
  FL_COMPONENT(TickingLeaf)
};

TEST_F(Lifecycle, UpdatesReachOnlyTypesWithOneButEveryComponentStarts) {
  Node* n = Node::create("A");
  n->addComponent<StartOnly>();
  n->addComponent<TickingLeaf>();
  world.step(1 / 60.f);
  world.step(1 / 60.f);
  EXPECT_EQ(journal(), (V{"s.start", "t.update", "t.update"}))
      << "an update inherited from a base class counts";
}

// The first two steps let both StartOnly components run their start and leave them with nothing
// more to do. Nodes in that state must still be picked up again when a component is added to them.
TEST_F(Lifecycle, AComponentAddedBesideFinishedOnesStartsAndUpdates) {
  Node* n = Node::create("A");
  n->addComponent<StartOnly>();
  Node* child = Node::create("B", n);
  child->addComponent<StartOnly>();
  world.step(1 / 60.f);
  world.step(1 / 60.f);
  journal().clear();
  addRecorder(n, "a");
  addRecorder(child, "b");
  world.step(1 / 60.f);
  EXPECT_EQ(journal(), (V{"a.awake", "a.onEnable", "b.awake", "b.onEnable", "a.start", "b.start",
                          "a.update", "b.update"}));
}

TEST_F(Lifecycle, InactiveParentDefersChildCallbacksUntilItActivates) {
  Node* p = Node::create("P");
  p->setActive(false);
  Node* c = Node::create("C", p);
  addRecorder(c, "c");
  // Sets only the child's own flag. The parent is still off, so the child is not active in the
  // hierarchy and nothing is called.
  c->setActive(true);
  EXPECT_TRUE(journal().empty());
  // Added while P is inactive, so its awake is held back as well and comes with the activation
  // below.
  addRecorder(p, "p");
  p->setActive(true);
  EXPECT_EQ(journal(), (V{"p.awake", "p.onEnable", "c.awake", "c.onEnable"}))
      << "parents before children";
}

// Disabling before the first step holds back start as well as update. Enabling again calls
// onEnable at once but not awake, and the next step then runs the start that was still owed.
TEST_F(Lifecycle, DisabledComponentGetsNoUpdateAndEnableFlagRunsCallbacks) {
  Node* n = Node::create("A");
  Recorder* r = addRecorder(n, "a");
  r->setEnabled(false);
  world.step(1 / 60.f);
  r->setEnabled(true);
  world.step(1 / 60.f);
  EXPECT_EQ(journal(),
            (V{"a.awake", "a.onEnable", "a.onDisable", "a.onEnable", "a.start", "a.update"}));
}

// One step shows the full order for a parent and child: starts, updates, then onDisable for both,
// and only after that onDestroy for both. No onDestroy runs while a node of the subtree has yet to
// be disabled.
TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
  Node* n = Node::create("A");
  Node* child = Node::create("B", n);
  addRecorder(n, "a");
  addRecorder(child, "b");
  // The handles are the way to ask about the nodes after the step, when the raw pointers no longer
  // may be used.
  Ref<Node> handle(n), childHandle(child);
  journal().clear();
  Node::destroy(n);
  EXPECT_TRUE(handle) << "still there until the frame ends";
  EXPECT_EQ(Node::findActive("A"), n);
  world.step(1 / 60.f);
  EXPECT_FALSE(handle);
  EXPECT_FALSE(childHandle);
  EXPECT_EQ(Node::findActive("A"), nullptr);
  // It was still updated in the frame it was destroyed in, then disabled and destroyed.
  EXPECT_EQ(journal(), (V{"a.start", "b.start", "a.update", "b.update", "a.onDisable",
                          "b.onDisable", "a.onDestroy", "b.onDestroy"}));
}

TEST_F(Lifecycle, DestroyOfAComponentLeavesItsNode) {
  Node* n = Node::create("A");
  Recorder* r = addRecorder(n, "a");
  Ref<Component> ref(r);
  Node::destroy(r);
  world.step(1 / 60.f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(n->getComponent<Recorder>(), nullptr);
  // The component must be gone from the node's list too, not just be unreachable through its
  // handle.
  EXPECT_EQ(n->components().size(), 0u);
}

TEST_F(Lifecycle, PauseAndResumeReachActiveComponents) {
  Node* n = Node::create("A");
  addRecorder(n, "a");
  Node* off = Node::create("B");
  addRecorder(off, "b");
  // The journal is cleared after this, so the awake, enable and disable lines of B are out of the
  // way and any line from it would mean the pause reached an inactive node.
  off->setActive(false);
  journal().clear();
  world.setApplicationPaused(true);
  world.setApplicationPaused(false);
  EXPECT_EQ(journal(), (V{"a.pause", "a.resume"}));
}

TEST_F(Lifecycle, SceneClearKeepsPersistentNodes) {
  Node* keep = Node::create("Keep");
  keep->setPersistent(true);
  Node::create("Drop");
  // Unlike Node::destroy, this takes effect without a step: the list of roots is already shorter
  // on the next line.
  world.clearScene();
  ASSERT_EQ(world.roots().size(), 1u);
  EXPECT_EQ(world.roots()[0].get(), keep);
}

TEST_F(Lifecycle, ComponentsAddedDuringUpdateStartNextFrame) {
  struct Spawner : Component {
    FL_COMPONENT(Spawner)
    bool done = false;
    void update() override {
      // Spawns only once; otherwise the second step would add another node and its lines to the
      // journal.
      if (done) return;
      done = true;
      addRecorder(Node::create("Spawned"), "s");
    }
  };
  Node::create("A")->addComponent<Spawner>();
  world.step(1 / 60.f);
  // Awake and enable ran inside the spawning update, but the frame's starts were already over, so
  // start and the first update come with the next step.
  EXPECT_EQ(journal(), (V{"s.awake", "s.onEnable"}));
  world.step(1 / 60.f);
  EXPECT_EQ(journal(), (V{"s.awake", "s.onEnable", "s.start", "s.update"}));
}

TEST_F(Lifecycle, CallbacksOfAnActivationSeeTheWholeSubtreeActive) {
  // A parent's awake that shows a deeper node gets that node's callbacks at once, inside the
  // call, and the later pass over the subtree does not repeat them.
  struct Shows : Component {
    FL_COMPONENT(Shows)
    Ref<Node> target;
    void awake() override {
      journal().push_back("p.awake");
      // Mid has been active all along and P is being activated, so Screen becomes active in the
      // hierarchy here and its callbacks run before this call returns.
      target->setActive(true);
      journal().push_back("p.shown");
    }
  };
  Node* p = Node::create("P");
  p->setActive(false);
  Node* mid = Node::create("Mid", p);
  Node* screen = Node::create("Screen", mid);
  screen->setActive(false);
  addRecorder(screen, "s");
  // The target can be set after adding the component because P is inactive and awake has not run
  // yet. On an active node awake would run inside addComponent and find the handle empty.
  p->addComponent<Shows>()->target = screen;
  p->setActive(true);
  EXPECT_EQ(journal(), (V{"p.awake", "s.awake", "s.onEnable", "p.shown"}));
}

// Callbacks of a destruction may grow the very lists the destruction walks; the walk goes on
// over what was there and the additions go with the node.
TEST_F(Lifecycle, OnDestroyThatAddsComponentsToItsNodeFinishesTheDestruction) {
  struct AddsOnDestroy : Component {
    FL_COMPONENT(AddsOnDestroy)
    void onDestroy() override {
      journal().push_back("adder.onDestroy");
      // Sixteen additions rather than one give the component list every chance to move to larger
      // storage while it is being walked.
      for (int i = 0; i < 16; ++i) addRecorder(node(), "late");
    }
  };
  Node* n = Node::create("A");
  // Added before the recorder, so that "b" still lies ahead in the walk when the list grows.
  n->addComponent<AddsOnDestroy>();
  addRecorder(n, "b");
  Ref<Node> handle(n);
  journal().clear();
  Node::destroy(n);
  world.step(1 / 60.f);
  EXPECT_FALSE(handle);
  // The late components were added to a node on its way out: they never woke, so they get no
  // callbacks; the component after the adder still gets its onDestroy.
  EXPECT_EQ(journal(), (V{"b.start", "b.update", "b.onDisable", "adder.onDestroy", "b.onDestroy"}));
}

TEST_F(Lifecycle, OnDisableThatCreatesSiblingsFinishesTheDestruction) {
  struct SpawnsOnDisable : Component {
    FL_COMPONENT(SpawnsOnDisable)
    std::vector<Ref<Node>>* born = nullptr;
    void onDisable() override {
      journal().push_back("spawner.onDisable");
      for (int i = 0; i < 16; ++i) {
        // Added to the parent's list of children, the one the destruction is going through at that
        // moment.
        Node* sibling = Node::create("Sibling", node()->parent());
        addRecorder(sibling, "sib");
        born->emplace_back(sibling);
      }
    }
  };
  std::vector<Ref<Node>> born;
  Node* p = Node::create("P");
  // First comes before Second, so Second has yet to be disabled when the new siblings appear. The
  // pointer to born stays valid because the vector outlives the step.
  Node::create("First", p)->addComponent<SpawnsOnDisable>()->born = &born;
  Node* second = Node::create("Second", p);
  addRecorder(second, "second");
  Ref<Node> handle(p), secondHandle(second);
  journal().clear();
  Node::destroy(p);
  world.step(1 / 60.f);
  EXPECT_FALSE(handle);
  EXPECT_FALSE(secondHandle);
  // Exactly sixteen shows that onDisable ran once.
  ASSERT_EQ(born.size(), 16u);
  // Nodes born during the destruction go with their parent in the same step, so none is left
  // behind.
  for (auto& sibling : born) EXPECT_FALSE(sibling);
  // The siblings were born under a parent that was already off: no callbacks for them.
  EXPECT_EQ(journal(), (V{"second.start", "second.update", "spawner.onDisable", "second.onDisable",
                          "second.onDestroy"}));
}

}  // namespace
}  // namespace fl::test
