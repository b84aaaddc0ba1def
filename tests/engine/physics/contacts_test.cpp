/*
 * Checks which enter and exit callbacks two colliders get when they touch, part, overlap as
 * triggers, change shape or are taken out. Nodes built with the fixture write their callbacks into
 * the shared journal while frames() steps the world, and linesOf() then picks out one node's
 * lines, so no test depends on which side is told first. Those lists are compared whole, so a
 * repeated enter or a stray exit fails as surely as a missing one. The last tests freeze bodies,
 * destroy nodes and clear the scene from inside a callback, while the world is being stepped.
 */
#include <algorithm>

#include "physics_fixture.h"

namespace fl::test {
namespace {

/// The journal lines that start with "<node>.".
Lines linesOf(const std::string& node) {
  // rfind with position 0 can only match at the start, so "Wall.collisionEnter:Mover" is not taken
  // for a line of Mover. The dot in the prefix keeps a node "A" apart from one called "AB".
  Lines out;
  for (auto& l : journal())
    if (l.rfind(node + ".", 0) == 0) out.push_back(l);
  return out;
}

class Contacts : public PhysicsTest {};

struct MoverCase {
  const char* name;
  BodyType type;
  Constraints constraints;
  bool expectContact;
};
// GoogleTest finds PrintTo by argument lookup and prints the case name with a failure, instead of
// the raw bytes of the struct.
void PrintTo(const MoverCase& c, std::ostream* os) {
  *os << c.name;
}

class MovedByCode : public Contacts, public ::testing::WithParamInterface<MoverCase> {};

// The wall has a collider but no Body2D. A dynamic mover must report it even with its position
// frozen, while kinematic and static movers must stay silent on both sides.
TEST_P(MovedByCode, ReportsContactsOnlyWhenTheMoverIsDynamic) {
  const MoverCase& c = GetParam();
  box("Wall", {0, 0}, {1, 1});
  Node* mover = box("Mover", {-3, 0}, {1, 1});
  Body2D* b = mover->addComponent<Body2D>();
  b->setBodyType(c.type);
  b->setConstraints(c.constraints);
  b->setGravityScale(0);
  // Moved by code a quarter unit a frame, as a tween would: through the wall and out again.
  for (int i = 1; i <= 24; ++i) {
    // The touching range is x from -1 to 1: at i = 8 the mover's right side (-1 + 0.5) meets the
    // wall's left side at -0.5, at i = 16 its left side meets the wall's right side, and at i = 24
    // it stands clear at x = 3. One pass therefore gives one enter and one exit.
    mover->setPosition({-3 + 0.25f * float(i), 0, 0});
    frames(1);
    // Read after the step, so a push out of the wall by the simulation would show here as a
    // different x.
    EXPECT_FLOAT_EQ(mover->position().x, -3 + 0.25f * float(i)) << "frozen axes follow the node";
    EXPECT_FLOAT_EQ(mover->position().y, 0);
  }
  if (c.expectContact) {
    EXPECT_EQ(linesOf("Mover"), (Lines{"Mover.collisionEnter:Wall", "Mover.collisionExit:Wall"}));
    EXPECT_EQ(linesOf("Wall"), (Lines{"Wall.collisionEnter:Mover", "Wall.collisionExit:Mover"}));
  } else {
    // The message is evaluated only when the check fails, that is when the journal has a line, so
    // front() is not called on an empty vector.
    EXPECT_TRUE(journal().empty()) << journal().front();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Movers, MovedByCode,
    ::testing::Values(MoverCase{"FrozenDynamic", BodyType::Dynamic, Constraints::FreezeAll, true},
                      MoverCase{"FrozenPosition", BodyType::Dynamic, Constraints::FreezePosition,
                                true},
                      MoverCase{"Kinematic", BodyType::Kinematic, Constraints::None, false},
                      MoverCase{"StaticBody", BodyType::Static, Constraints::None, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct KindCase {
  const char* name;
  bool boxTrigger, groundTrigger;
};
void PrintTo(const KindCase& c, std::ostream* os) {
  *os << c.name;
}

class TriggerOrCollision : public Contacts, public ::testing::WithParamInterface<KindCase> {};

// One flag on either side is enough to turn the pair into a trigger pair. Both nodes then hear
// trigger callbacks and no collision callbacks.
TEST_P(TriggerOrCollision, TriggersPassThroughAndCollisionsRest) {
  const KindCase& c = GetParam();
  Node* ground = box("Ground", {0, 0}, {10, 1});
  ground->getComponent<BoxCollider2D>()->setTrigger(c.groundTrigger);
  Node* b = dynamicBox("Box", {0, 2});
  b->getComponent<BoxCollider2D>()->setTrigger(c.boxTrigger);
  frames(120);
  bool trigger = c.boxTrigger || c.groundTrigger;
  if (trigger) {
    // Below -1 the box's top (y + 0.5) is under the ground's bottom at -0.5, so the overlap is
    // over and the exit is due by now.
    EXPECT_LT(b->position().y, -1.0f) << "a trigger never holds a body up";
    EXPECT_EQ(linesOf("Box"), (Lines{"Box.triggerEnter:Ground", "Box.triggerExit:Ground"}));
    EXPECT_EQ(linesOf("Ground"), (Lines{"Ground.triggerEnter:Box", "Ground.triggerExit:Box"}));
  } else {
    // Ground top 0.5 plus the box's half height 0.5 gives 1.0. The box still rests there, hence an
    // enter without an exit.
    EXPECT_NEAR(b->position().y, 1.0f, 0.03f) << "rests on the ground";
    EXPECT_EQ(linesOf("Box"), (Lines{"Box.collisionEnter:Ground"}));
    EXPECT_EQ(linesOf("Ground"), (Lines{"Ground.collisionEnter:Box"}));
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, TriggerOrCollision,
                         ::testing::Values(KindCase{"Solid", false, false},
                                           KindCase{"BoxTrigger", true, false},
                                           KindCase{"GroundTrigger", false, true},
                                           KindCase{"BothTriggers", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The box must have landed before it is launched, which is why the enter is asserted first. The
// final lists also show that it has not come down again within the 30 frames, as that would add a
// second enter.
TEST_F(Contacts, LeavingTheGroundSendsOneExitToEachSide) {
  box("Ground", {0, 0}, {10, 1});
  Node* b = dynamicBox("Box", {0, 1.2f});
  frames(60);
  ASSERT_EQ(linesOf("Box"), (Lines{"Box.collisionEnter:Ground"}));
  body(b)->setVelocity({0, 8});
  frames(30);
  EXPECT_GT(b->position().y, 2.0f);
  EXPECT_EQ(linesOf("Box"), (Lines{"Box.collisionEnter:Ground", "Box.collisionExit:Ground"}));
  EXPECT_EQ(linesOf("Ground"), (Lines{"Ground.collisionEnter:Box", "Ground.collisionExit:Box"}));
}

// The body sits on Player and the only shape on its child Feet; both nodes carry a recorder and
// both must hear the same contact.
TEST_F(Contacts, ChildCollidersReportToTheirNodeAndToTheBodyNode) {
  box("Ground", {0, 0}, {10, 1});
  Node* player = Node::create("Player");
  player->setPosition({0, 3});
  player->addComponent<Body2D>()->setConstraints(Constraints::FreezeRotation);
  player->addComponent<ContactRecorder>();
  Node* feet = box("Feet", {0, 2}, {1, 1}, player);  // one unit below the body's origin
  frames(120);
  EXPECT_EQ(feet->getComponent<Collider2D>()->attachedBody(), body(player));
  // Feet rests at 0.5 + 0.5 = 1.0 and sits one unit below Player, so Player stops at 2.0.
  EXPECT_NEAR(player->position().y, 2.0f, 0.03f) << "the child shape carries the body";
  EXPECT_NEAR(feet->localPosition().y, -1.0f, 1e-5f) << "the child keeps its offset";
  EXPECT_EQ(linesOf("Player"), (Lines{"Player.collisionEnter:Ground"}));
  EXPECT_EQ(linesOf("Feet"), (Lines{"Feet.collisionEnter:Ground"}));
  EXPECT_EQ(linesOf("Ground"), (Lines{"Ground.collisionEnter:Feet"}))
      << "`other` is the other collider's node";
}

// Contacts are counted per collider, not per piece: two triangles on the ground still make a
// single enter.
TEST_F(Contacts, AShapeMadeOfSeveralPiecesEntersOnce) {
  box("Ground", {0, 0}, {10, 1});
  Node* l = Node::create("L");
  l->setPosition({0, 2});
  // An L outline (concave): split into triangles, two of which touch the ground.
  l->addComponent<PolygonCollider2D>()->setPoints(
      {{-1, 0}, {1, 0}, {1, 0.5f}, {-0.5f, 0.5f}, {-0.5f, 2}, {-1, 2}});
  // With rotation frozen the outline stays upright, and its bottom edge lies at local y = 0, so
  // the node comes to rest right at the ground's top, 0.5.
  l->addComponent<Body2D>()->setConstraints(Constraints::FreezeRotation);
  l->addComponent<ContactRecorder>();
  frames(120);
  EXPECT_NEAR(l->position().y, 0.5f, 0.03f);
  EXPECT_EQ(linesOf("L"), (Lines{"L.collisionEnter:Ground"}));
}

// Changing size or scale in mid-contact must not show up as an exit and a new enter. The width
// grows to 1.2 * 1.1 = 1.32 while the height stays 1, so the box never leaves the ground.
TEST_F(Contacts, ReshapingATouchingColliderKeepsTheContact) {
  box("Ground", {0, 0}, {10, 1});
  Node* b = dynamicBox("Box", {0, 1.2f});
  frames(60);
  b->getComponent<BoxCollider2D>()->setSize({1.2f, 1});
  b->setLocalScale({1.1f, 1, 1});
  frames(30);
  EXPECT_EQ(linesOf("Box"), (Lines{"Box.collisionEnter:Ground"}));
  // Shrunk away from the ground while rebuilt: the contact ends with an exit.
  b->getComponent<BoxCollider2D>()->setSize({1, 0.2f});
  // At height 0.2 the bottom is at about 1.0 - 0.1 = 0.9, clear of the ground's top at 0.5.
  // Without gravity or velocity the box stays up there; otherwise it would fall back and touch
  // again.
  body(b)->setGravityScale(0);
  body(b)->setVelocity({});
  frames(2);
  EXPECT_EQ(linesOf("Box"), (Lines{"Box.collisionEnter:Ground", "Box.collisionExit:Ground"}));
}

// Deactivating the node or disabling the collider drops the contact silently, so code that counts
// enters against exits can't rely on an exit here.
TEST_F(Contacts, TakingAShapeOutEndsItsContactsWithoutExits) {
  box("Ground", {0, 0}, {10, 1});
  Node* b = dynamicBox("Box", {0, 1.2f});
  frames(60);
  journal().clear();
  b->setActive(false);
  frames(5);
  EXPECT_TRUE(journal().empty()) << journal().front();
  b->setActive(true);
  frames(2);
  EXPECT_EQ(linesOf("Box"), (Lines{"Box.collisionEnter:Ground"})) << "active again: enters again";
  // Drops the enter from the reactivation, so that the next check sees only what disabling the
  // collider causes.
  journal().clear();
  b->getComponent<BoxCollider2D>()->setEnabled(false);
  frames(15);
  EXPECT_TRUE(journal().empty());
  EXPECT_LT(b->position().y, 0.9f) << "without its shape the box falls through";
}

// The recorder is switched off before the first frame and still hears the landing:
// setEnabled(false) on a component does not mute its contact callbacks.
TEST_F(Contacts, DisabledComponentsStillHearContacts) {
  box("Ground", {0, 0}, {10, 1});
  Node* b = dynamicBox("Box", {0, 1.2f});
  b->getComponent<ContactRecorder>()->setEnabled(false);
  frames(30);
  EXPECT_EQ(linesOf("Box"), (Lines{"Box.collisionEnter:Ground"}));
}

/// Freezes its body in place on the first contact, as cut pieces do at the top boundary.
class FreezeOnContact : public Component {
  FL_COMPONENT(FreezeOnContact)
  void onCollisionEnter(Node*) override { getComponent<Body2D>()->setBodyType(BodyType::Static); }
};

TEST_F(Contacts, ACallbackChangingItsBodyTakesEffectAtTheNextStep) {
  Node* shelf = box("Shelf", {0, 0}, {10, 1});
  Node* b = dynamicBox("Box", {0, 1.5f});
  b->addComponent<FreezeOnContact>();
  frames(60);
  ASSERT_EQ(body(b)->bodyType(), BodyType::Static);
  // Taken once the box has frozen, then compared after the shelf is gone: a body that was still
  // dynamic would fall.
  float y = b->position().y;
  Node::destroy(shelf);
  frames(60);
  EXPECT_FLOAT_EQ(b->position().y, y) << "static now: nothing below needed";
  EXPECT_EQ(body(b)->velocity(), Vec2{});
}

TEST_F(Contacts, CallbacksMayDestroyWhatTheyTouch) {
  struct Eater : Component {
    FL_COMPONENT(Eater)
    void onCollisionEnter(Node* other) override { Node::destroy(other); }
  };
  Node* ground = box("Ground", {0, 0}, {10, 1});
  ground->addComponent<Eater>();
  Node* a = dynamicBox("A", {-2, 1.5f});
  Node* b = dynamicBox("B", {2, 1.5f});
  // The Refs turn false once their nodes are destroyed, so they are what is checked afterwards;
  // the plain pointers a and b must not be used after frames().
  Ref<Node> ra = a, rb = b;
  frames(60);
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rb);
  EXPECT_EQ(physics->bodyCount(), 1u) << "only the ground's own static body is left";
}

// The ground is built by hand, without box(), so it has no recorder and only A and B can write to
// the journal.
TEST_F(Contacts, ACallbackMayClearTheWholeScene) {
  struct SceneChanger : Component {
    FL_COMPONENT(SceneChanger)
    void onCollisionEnter(Node*) override { World::current().clearScene(); }
  };
  Node* ground = Node::create("Ground");
  ground->addComponent<SceneChanger>();
  ground->addComponent<BoxCollider2D>()->setSize({10, 1});
  dynamicBox("A", {0, 1.2f});
  dynamicBox("B", {3, 1.2f});
  frames(30);
  EXPECT_TRUE(world.roots().empty());
  EXPECT_EQ(physics->bodyCount(), 0u);
  // Both boxes land in the same step; whichever contact is delivered first ends the scene,
  // and the other box, gone by then, hears nothing.
  EXPECT_LE(journal().size(), 1u);
}

}  // namespace
}  // namespace fl::test
