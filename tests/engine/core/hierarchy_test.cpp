/*
 * Checks how a node tree behaves: change stamps, lookup by path, transforms through parents,
 * reparenting, cloning and handles to destroyed nodes. The fixture owns a World, and the static
 * Node calls work on it without being handed it. Most checks read the result straight after the
 * write, since these effects do not wait for a frame; destruction does, so the handle test steps
 * the world first. Tests that look at callbacks go through Recorder and the shared journal, which
 * they clear themselves because this fixture does not.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/world.h"
#include "recorder.h"

namespace fl::test {
namespace {

// gtest builds a new fixture object for each test, so every test starts with an empty World of its
// own.
class Hierarchy : public ::testing::Test {
 protected:
  World world;
};

// Compares with a tolerance because rotations go through floating-point arithmetic: a quarter turn
// may leave a tiny remainder where the exact answer is 0.
void expectNear(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-4);
  EXPECT_NEAR(a.y, b.y, 1e-4);
  EXPECT_NEAR(a.z, b.z, 1e-4);
}

// Which writes move a node's change stamps: the transform one for every change of its local
// transform or parent, the shape one for scale, folds, parent and components only.
struct StampCase {
  const char* name;
  // A plain function pointer is enough because the lambdas in the table capture nothing; whatever
  // a write needs must come in through its two nodes.
  void (*write)(Node* n, Node* other);
  // Whether the write is expected to move each stamp. A false is checked as strictly as a true, so
  // a needless stamp change fails too.
  bool transform, shape;
};
// gtest finds this by argument-dependent lookup when it prints a parameter; without it a failing
// case would be shown as raw bytes.
void PrintTo(const StampCase& c, std::ostream* os) {
  *os << c.name;
}

class Stamps : public Hierarchy, public ::testing::WithParamInterface<StampCase> {};

// Reads both stamps, performs one write and reads them again. The stamps may grow by any amount,
// since only "greater than before" is compared. They must also stay at or below Node::stampNow(),
// so a reader who remembers that value can later tell what has changed since.
TEST_P(Stamps, FollowTheWritesThatChangeThem) {
  const StampCase& c = GetParam();
  Node* other = Node::create("Other");
  Node* n = Node::create("N");
  // Added before the first reading, because adding a component moves the shape stamp itself. The
  // ComponentDestroyed case also needs it to be there.
  n->addComponent<Recorder>();
  uint64_t transform = n->transformStamp(), shape = n->shapeStamp();
  EXPECT_LE(std::max(transform, shape), Node::stampNow());
  c.write(n, other);
  EXPECT_EQ(n->transformStamp() > transform, c.transform) << "transform stamp";
  EXPECT_EQ(n->shapeStamp() > shape, c.shape) << "shape stamp";
  EXPECT_LE(std::max(n->transformStamp(), n->shapeStamp()), Node::stampNow());
}

// Each row is one kind of write with its expected transform and shape result. Turning about Z
// moves the transform stamp alone, while a turn about X or Y counts as a fold and moves both.
// Renaming is the control case that moves neither.
INSTANTIATE_TEST_SUITE_P(
    Writes, Stamps,
    ::testing::Values(StampCase{"LocalPosition",
                                [](Node* n, Node*) {
                                  n->setLocalPosition({1, 2, 0});
                                },
                                true, false},
                      StampCase{"Position",
                                [](Node* n, Node*) {
                                  n->setPosition({1, 2, 0});
                                },
                                true, false},
                      StampCase{"TurnAboutZ",
                                [](Node* n, Node*) {
                                  n->setLocalEulerAngles({0, 0, 30});
                                },
                                true, false},
                      StampCase{"WorldTurnAboutZ",
                                [](Node* n, Node*) {
                                  n->setEulerAngles({0, 0, 30});
                                },
                                true, false},
                      StampCase{"FoldAboutX",
                                [](Node* n, Node*) {
                                  n->setLocalEulerAngles({180, 0, 0});
                                },
                                true, true},
                      StampCase{"WorldFoldAboutY",
                                [](Node* n, Node*) {
                                  // A fold need not be a half turn: 60 degrees about Y already
                                  // changes the shape stamp.
                                  n->setEulerAngles({0, 60, 0});
                                },
                                true, true},
                      StampCase{"Scale",
                                [](Node* n, Node*) {
                                  n->setLocalScale({2, 2, 1});
                                },
                                true, true},
                      StampCase{"Parent", [](Node* n, Node* o) { n->setParent(o); }, true, true},
                      StampCase{"ComponentAdded",
                                [](Node* n, Node*) { n->addComponent<Recorder>(); }, false, true},
                      StampCase{"ComponentDestroyed",
                                [](Node* n, Node*) { Node::destroy(n->getComponent<Recorder>()); },
                                false, true},
                      StampCase{"Renamed", [](Node* n, Node*) { n->setName("M"); }, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The two lookups start at different places. A node's find() takes a path below itself, so "Root"
// is left out, while findActive() with a path begins at the root's own name. find() also returns
// inactive nodes; findActive() does not.
TEST_F(Hierarchy, PathLookupsFindNestedAndInactiveNodes) {
  Node* root = Node::create("Root");
  Node* canvas = Node::create("UICanvas", root);
  Node* loading = Node::create("ProjectLoadingUI", canvas);
  loading->setActive(false);
  EXPECT_EQ(root->find("UICanvas/ProjectLoadingUI"), loading);
  EXPECT_EQ(root->find("UICanvas/Missing"), nullptr);
  EXPECT_EQ(Node::findActive("Root/UICanvas"), canvas);
  EXPECT_EQ(Node::findActive("Root/UICanvas/ProjectLoadingUI"), nullptr) << "inactive";
  EXPECT_EQ(Node::findActive("UICanvas"), canvas) << "a plain name matches any active node";
  EXPECT_EQ(loading->path(), "Root/UICanvas/ProjectLoadingUI");
  EXPECT_EQ(canvas->child(0), loading);
  // An index past the last child gives null, so callers can probe without checking a count first.
  EXPECT_EQ(canvas->child(1), nullptr);
}

// Scale applies first, then rotation, then translation. The child's (1, 0) is scaled to (2, 0),
// turned by 90 degrees to (0, 2) and moved by (10, 0) to (10, 2). Setting a world position runs
// the same steps backwards: (10, -4) less (10, 0) is (0, -4), turned back it is (-4, 0), and
// halved it is (-2, 0).
TEST_F(Hierarchy, WorldTransformComposesParentRotationAndScale) {
  Node* p = Node::create("P");
  p->setLocalPosition({10, 0, 0});
  p->setLocalEulerAngles({0, 0, 90});
  p->setLocalScale({2, 2, 1});
  Node* c = Node::create("C", p);
  c->setLocalPosition({1, 0, 0});
  expectNear(c->position(), {10, 2, 0});
  c->setPosition({10, -4, 0});
  expectNear(c->localPosition(), {-2, 0, 0});
}

TEST_F(Hierarchy, EulerAnglesReadBackInZeroTo360) {
  Node* n = Node::create("N");
  // Each angle is wrapped on its own: -90 becomes 270, 720 becomes 0 and -30 becomes 330.
  n->setLocalEulerAngles({-90, 720, -30});
  expectNear(n->localEulerAngles(), {270, 0, 330});
  Node* c = Node::create("C", n);
  c->setLocalEulerAngles({0, 0, 60});
  // The Z angles of parent and child add up: -30 + 60 = 30.
  EXPECT_NEAR(c->eulerAngles().z, 30, 1e-4);
}

TEST_F(Hierarchy, ReparentKeepsWorldValuesOrLocalOnes) {
  Node* a = Node::create("A");
  a->setLocalPosition({5, 5, 0});
  Node* b = Node::create("B");
  b->setLocalPosition({1, 2, 0});
  // With true the world position is kept and the local one recomputed: (1, 2) - (5, 5) = (-4, -3).
  b->setParent(a, true);
  expectNear(b->position(), {1, 2, 0});
  expectNear(b->localPosition(), {-4, -3, 0});
  Node* c = Node::create("C");
  c->setLocalPosition({1, 2, 0});
  // With false the local position is kept, so the node jumps in the world to (5 + 1, 5 + 2) = (6,
  // 7).
  c->setParent(a, false);
  expectNear(c->localPosition(), {1, 2, 0});
  expectNear(c->position(), {6, 7, 0});
  // Both moved nodes must have left the list of roots, which leaves A alone.
  EXPECT_EQ(world.roots().size(), 1u);
}

TEST_F(Hierarchy, ReparentUnderInactiveParentDeactivates) {
  journal().clear();
  Node* off = Node::create("Off");
  off->setActive(false);
  Node* n = Node::create("N");
  addRecorder(n, "n");
  // The node was active and enabled until here, so onDisable runs inside setParent, without a step
  // of the world.
  n->setParent(off);
  EXPECT_FALSE(n->activeInHierarchy());
  EXPECT_EQ(journal().back(), "n.onDisable");
}

TEST_F(Hierarchy, NegativeScaleMirrorsAndYRotationFolds) {
  Node* n = Node::create("N");
  n->setLocalScale({-1, 1, 1});
  EXPECT_NEAR(n->transformPoint({1, 0, 0}).x, -1, 1e-5);
  // The scale is reset so that the rotation is tested alone; a mirror and a half turn about Y
  // together would cancel out in X.
  n->setLocalScale({1, 1, 1});
  n->setLocalEulerAngles({0, 180, 0});
  EXPECT_NEAR(n->transformPoint({1, 0, 0}).x, -1, 1e-5);
}

TEST_F(Hierarchy, InstantiateCopiesTreeAndComponentsWithCloneName) {
  Node* t = Node::create("Tpl");
  t->setLocalPosition({3, 4, 0});
  Node* kid = Node::create("Kid", t);
  auto* r = addRecorder(kid, "k");
  // Changed after attaching, so the clone can write "copy" only if the field's present value was
  // copied, and copied before its awake ran.
  r->label = "copy";
  journal().clear();
  Node* copy = Node::instantiate(t);
  EXPECT_EQ(copy->name(), "Tpl(Clone)");
  EXPECT_EQ(copy->parent(), nullptr);
  expectNear(copy->position(), {3, 4, 0});
  ASSERT_NE(copy->find("Kid"), nullptr);
  // The clone must have a child and a component of its own, not share those of the template.
  EXPECT_NE(copy->find("Kid"), kid);
  EXPECT_NE(copy->find("Kid")->getComponent<Recorder>(), r);
  EXPECT_EQ(journal(), (std::vector<std::string>{"copy.awake", "copy.onEnable"}));
}

TEST_F(Hierarchy, GetComponentInChildrenSkipsInactiveUnlessAsked) {
  Node* p = Node::create("P");
  Node* c = Node::create("C", p);
  addRecorder(c, "c");
  c->setActive(false);
  EXPECT_EQ(p->getComponentInChildren<Recorder>(), nullptr);
  EXPECT_NE(p->getComponentInChildren<Recorder>(true), nullptr);
  EXPECT_EQ(p->getComponentsInChildren<Recorder>(true).size(), 1u);
}

TEST_F(Hierarchy, HandlesOfRecycledSlotsStayGone) {
  Node* n = Node::create("N");
  Ref<Node> old(n);
  Node::destroy(n);
  world.step(0.01f);
  // The new nodes give the freed storage a chance to be used again; the old handle must stay empty
  // rather than lead to one of them.
  for (int i = 0; i < 10; ++i) Node::create("Other" + std::to_string(i));
  EXPECT_FALSE(old);
  EXPECT_EQ(old.get(), nullptr);
}

}  // namespace
}  // namespace fl::test
