/*
 * Drives presses and releases through ColliderPointerSystem and checks which node hears
 * pointerDown and pointerUp. A press picks the topmost collider under the pointer and the system
 * remembers its node; the release goes to that node, wherever the pointer is by then. Without a
 * camera hook the screen positions used here act as world positions.
 */
#include "physics_fixture.h"
#include "tests/support/finger.h"

namespace fl::test {
namespace {

class Pointer : public PhysicsTest {
 protected:
  /// One frame with the pointer at `screen`.
  void frame(Vec2 screen, bool pressed, bool released) {
    // Finger is made anew for each frame, so this class holds no pointer state; the pressed node
    // is kept by the system.
    Finger(world).frame(screen, pressed, released);
  }
  void press(Vec2 s) { frame(s, true, false); }
  void release(Vec2 s) { frame(s, false, true); }
};

TEST_F(Pointer, PressGoesToTheTopmostColliderAndReleaseToTheSameNode) {
  // Table is newer and would win a tie, so Button needs the higher order to be on top.
  physics->setSortingOrderProvider([](Node* n) { return n->name() == "Button" ? 1 : 0; });
  box("Button", {0, 0}, {1, 1});
  box("Table", {0, 0}, {4, 4});
  press({0.2f, 0.2f});
  EXPECT_EQ(journal(), (Lines{"Button.pointerDown"}));
  EXPECT_EQ(pointer->pressedNode()->name(), "Button");
  frame({3, 3}, false, false);  // held and moved off
  release({30, 30});            // released far away, over nothing
  EXPECT_EQ(journal(), (Lines{"Button.pointerDown", "Button.pointerUp"}));
  EXPECT_EQ(pointer->pressedNode(), nullptr);
}

TEST_F(Pointer, ScreenPositionsGoThroughTheCameraHook) {
  box("Far", {10, 5}, {1, 1});
  pointer->setScreenToWorld([](Vec2 px) { return px * 0.01f; });
  press({100, 50});
  EXPECT_TRUE(journal().empty()) << "(100, 50) px is (1, 0.5) in the world";
  release({100, 50});
  press({1000, 500});
  release({1000, 500});
  EXPECT_EQ(journal(), (Lines{"Far.pointerDown", "Far.pointerUp"}));
}

struct MissCase {
  const char* name;
  bool overUi;
  Vec2 at;
};
void PrintTo(const MissCase& c, std::ostream* os) {
  *os << c.name;
}

class PointerMisses : public Pointer, public ::testing::WithParamInterface<MissCase> {};

// The UI case presses right on the target, so only the hook can stop it.
TEST_P(PointerMisses, StartNothing) {
  const MissCase& c = GetParam();
  box("Target", {0, 0}, {1, 1});
  pointer->setPointerOverUi([&](Vec2) { return c.overUi; });
  press(c.at);
  // Released over the target on purpose: without a press that took hold there must be no pointerUp
  // either.
  release({0, 0});
  EXPECT_TRUE(journal().empty()) << journal().front();
}

INSTANTIATE_TEST_SUITE_P(Misses, PointerMisses,
                         ::testing::Values(MissCase{"OverUi", true, {0, 0}},
                                           MissCase{"OverNothing", false, {5, 5}}),
                         [](const auto& info) { return std::string(info.param.name); });

// With both flags set in one frame the press is handled first, so the node gets a full pair.
TEST_F(Pointer, ATapInOneFrameIsAPressThenARelease) {
  box("Target", {0, 0}, {1, 1});
  frame({0, 0}, true, true);
  EXPECT_EQ(journal(), (Lines{"Target.pointerDown", "Target.pointerUp"}));
}

// The remembered node is gone by the release, which must then reach nobody.
TEST_F(Pointer, APressedNodeDestroyedBeforeTheReleaseGetsNothing) {
  Node* n = box("Target", {0, 0}, {1, 1});
  press({0, 0});
  Node::destroy(n);
  frames(1);
  release({0, 0});
  EXPECT_EQ(journal(), (Lines{"Target.pointerDown"}));
}

TEST_F(Pointer, AnInactiveNodeIsNoTarget) {
  box("Lower", {0, 0}, {2, 2});
  Node* n = box("Target", {0, 0}, {1, 1});  // newer: on top while active
  n->setActive(false);
  press({0, 0});
  release({0, 0});
  EXPECT_EQ(journal(), (Lines{"Lower.pointerDown", "Lower.pointerUp"}));
}

}  // namespace
}  // namespace fl::test
