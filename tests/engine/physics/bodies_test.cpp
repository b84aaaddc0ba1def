/*
 * Checks how bodies move under forces, gravity and constraints, and how collider shapes follow
 * their nodes. Each test builds a small scene, runs a fixed number of frames of 1/60 s and
 * compares positions and velocities with values worked out for exactly that many steps. Point
 * queries show where a shape is in the simulation, independent of where its node says it is.
 * Changes such as destroying a node reach the simulation as frames run, so tests step at least
 * once before they look.
 */
#include <cmath>

#include "physics_fixture.h"

namespace fl::test {
namespace {

class Bodies : public PhysicsTest {};

TEST_F(Bodies, ForceEachStepAndOneImpulseReachTheSameSpeedButNotTheSameDistance) {
  physics->setGravity({0, 0});
  Node* pushed = dynamicBox("Pushed", {0, 0});
  // Five metres above the other box, so the two never touch and each moves by its own push alone.
  Node* kicked = dynamicBox("Kicked", {0, 5});
  body(pushed)->setMass(2);
  body(kicked)->setMass(2);
  const Vec2 f{4, 0};
  body(kicked)->addForce(f, ForceMode::Impulse);
  for (int i = 0; i < 60; ++i) {
    // A force lasts for one step, so it is given again before each of the 60 frames, while the
    // impulse above was given once.
    body(pushed)->addForce(f, ForceMode::Force);
    frames(1);
  }
  // v = F / m after one second either way; the impulse moved at full speed all along, while the
  // force built up speed step by step: x = (F / m) * h^2 * (1 + 2 + ... + 60).
  EXPECT_NEAR(body(pushed)->velocity().x, 2.0f, 1e-4f);
  EXPECT_NEAR(body(kicked)->velocity().x, 2.0f, 1e-4f);
  EXPECT_NEAR(kicked->position().x, 2.0f, 1e-4f);
  // The steps 1 to 60 add up to 1830, so the distance is 2 * 1830 / 3600, about 1.017 m. The
  // smooth formula would give 1 m, which is outside the tolerance.
  EXPECT_NEAR(pushed->position().x, 2.0f * 1830.0f / 3600.0f, 1e-4f);
}

TEST_F(Bodies, AForceActsDuringOneStepOnly) {
  physics->setGravity({0, 0});
  Node* n = dynamicBox("N", {0, 0});
  body(n)->addForce({60, 0});
  frames(10);
  // 60 / 1 / 60 gives 1 m/s. If the force stayed on for all ten frames, the speed would be 10.
  EXPECT_NEAR(body(n)->velocity().x, 1.0f, 1e-4f) << "60 N on 1 kg for 1/60 s";
}

struct GravityCase {
  const char* name;
  Vec2 worldGravity;
  float scale;
  float expectedVy;  // after one second
};
// GoogleTest finds this overload by the type of the parameter and prints the name of the case in
// its messages instead of the raw bytes of the struct.
void PrintTo(const GravityCase& c, std::ostream* os) {
  *os << c.name;
}

class GravityScale : public Bodies, public ::testing::WithParamInterface<GravityCase> {};

TEST_P(GravityScale, ScalesTheWorldGravity) {
  const GravityCase& c = GetParam();
  physics->setGravity(c.worldGravity);
  Node* n = dynamicBox("N", {0, 0});
  body(n)->setGravityScale(c.scale);
  frames(60);
  EXPECT_NEAR(body(n)->velocity().y, c.expectedVy, 1e-3f);
  // Each step changes the velocity first and then moves by it, so 60 steps cover g * 1830 / 3600 =
  // g * 61 / 120. For -9.81 that is about -4.987 m, not the -4.905 of the smooth formula.
  EXPECT_NEAR(n->position().y, c.expectedVy * 61.0f / 120.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Scales, GravityScale,
                         ::testing::Values(GravityCase{"Default", {0, -9.81f}, 1, -9.81f},
                                           GravityCase{"Half", {0, -9.81f}, 0.5f, -4.905f},
                                           GravityCase{"Floating", {0, -9.81f}, 0, 0},
                                           GravityCase{"Upwards", {0, -9.81f}, -1, 9.81f},
                                           GravityCase{"StrongerWorld", {0, -20}, 1, -20}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ConstraintCase {
  const char* name;
  Constraints constraints;
  // Whether each motion is still expected under these constraints; checked for the position and
  // for the velocity.
  bool movesX, movesY, turns;
};
void PrintTo(const ConstraintCase& c, std::ostream* os) {
  *os << c.name;
}

class ConstraintsTest : public Bodies, public ::testing::WithParamInterface<ConstraintCase> {};

TEST_P(ConstraintsTest, FrozenMotionsStay) {
  const ConstraintCase& c = GetParam();
  physics->setGravity({0, -9.81f});
  Node* n = dynamicBox("N", {1, 2});
  Body2D* b = body(n);
  // Set before the velocities and the impulse, so every push meets an axis that is already frozen.
  b->setConstraints(c.constraints);
  b->setVelocity({3, 4});
  b->setAngularVelocity(90);
  // On 1 kg this adds 5 m/s to the 4 m/s above. Gravity takes about 4.9 m/s away in 30 frames, so
  // a free body still has a clear upward speed when it is checked.
  b->addForce({0, 5}, ForceMode::Impulse);
  frames(30);
  // Compared exactly and without a tolerance, because a frozen axis must not drift even by a
  // rounding error.
  EXPECT_EQ(n->position().x != 1.0f, c.movesX);
  EXPECT_EQ(n->position().y != 2.0f, c.movesY);
  EXPECT_EQ(n->eulerAngles().z != 0.0f, c.turns);
  EXPECT_EQ(b->velocity().x != 0.0f, c.movesX);
  EXPECT_EQ(b->velocity().y != 0.0f, c.movesY);
  EXPECT_EQ(b->angularVelocity() != 0.0f, c.turns);
}

INSTANTIATE_TEST_SUITE_P(
    Sets, ConstraintsTest,
    ::testing::Values(
        ConstraintCase{"None", Constraints::None, true, true, true},
        ConstraintCase{"FreezeX", Constraints::FreezePositionX, false, true, true},
        ConstraintCase{"FreezeY", Constraints::FreezePositionY, true, false, true},
        ConstraintCase{"FreezePosition", Constraints::FreezePosition, false, false, true},
        ConstraintCase{"FreezeRotation", Constraints::FreezeRotation, true, true, false},
        ConstraintCase{"FreezeAll", Constraints::FreezeAll, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bodies, TypeChangesAtRunTime) {
  Node* n = dynamicBox("N", {0, 10});
  Body2D* b = body(n);
  frames(30);
  float y = n->position().y;
  ASSERT_LT(y, 10.0f);
  b->setBodyType(BodyType::Static);
  // Turning static drops the speed gained while falling, so it cannot come back when the type
  // changes again.
  EXPECT_EQ(b->velocity(), Vec2{});
  frames(30);
  EXPECT_FLOAT_EQ(n->position().y, y) << "static: stopped where it was";

  b->setBodyType(BodyType::Kinematic);
  b->setVelocity({1, 0});
  // 60 frames at 1 m/s make one metre. Gravity would show in y, which has to stay where the static
  // phase left it.
  frames(60);
  EXPECT_NEAR(n->position().x, 1.0f, 1e-4f) << "kinematic: moves by its velocity";
  EXPECT_FLOAT_EQ(n->position().y, y) << "kinematic: no gravity";

  b->setBodyType(BodyType::Dynamic);
  frames(30);
  EXPECT_LT(n->position().y, y - 0.5f) << "dynamic again: falls";
}

TEST_F(Bodies, DestroyingANodeRemovesItsBodyAndShapes) {
  Node* ground = box("Ground", {0, 0}, {10, 1});
  // The ground's top is at 0.5 and the crate is 1 m high, so it falls 0.2 m and comes to rest with
  // its centre near 1.0.
  Node* crate = dynamicBox("Crate", {0, 1.2f});
  frames(60);
  // The ground counts as a body although the test gave it no Body2D.
  ASSERT_EQ(physics->bodyCount(), 2u);
  float resting = crate->position().y;
  Node::destroy(ground);
  // Destruction takes effect at the end of a frame, so one has to pass before the count is read.
  frames(1);
  EXPECT_EQ(physics->bodyCount(), 1u);
  // This point lay inside the ground, which reached from -5 to 5, and away from the crate at x =
  // 0, so a hit could only be a shape left behind.
  EXPECT_EQ(physics->overlapPoint({3, 0}), nullptr);
  frames(30);
  EXPECT_LT(crate->position().y, resting - 0.5f) << "nothing holds the crate any more";
  // Either side may be told first, so both orders are accepted, but there must be exactly these
  // two lines.
  EXPECT_TRUE(journal() == (Lines{"Crate.collisionEnter:Ground", "Ground.collisionEnter:Crate"}) ||
              journal() == (Lines{"Ground.collisionEnter:Crate", "Crate.collisionEnter:Ground"}))
      << "no exit for a destroyed collider";

  Node::destroy(crate);
  frames(1);
  EXPECT_EQ(physics->bodyCount(), 0u);
}

TEST_F(Bodies, ADynamicBodyMovedByCodeContinuesFromThere) {
  Node* n = dynamicBox("N", {0, 0});
  frames(30);
  float vy = body(n)->velocity().y;
  // The simulation has to take over the new place. If it kept its own position, the next step
  // would write the old one back to the node.
  n->setPosition({5, 20, 0});
  frames(1);
  EXPECT_NEAR(n->position().x, 5.0f, 1e-5f);
  EXPECT_LT(n->position().y, 20.0f);
  // One step of falling covers far less than a metre, so the node has to be just below 20.
  EXPECT_GT(n->position().y, 19.0f);
  EXPECT_LT(body(n)->velocity().y, vy) << "the move keeps the velocity";
}

struct ScaleCase {
  const char* name;
  Vec3 scale;
  Vec2 offset;
  // Top of the ground plus half the scaled height, minus the scaled offset. TallOnly gives 0.5 +
  // 1.5 = 2.0 and OffsetScaled 0.5 + 1.0 - 0.5 * 2 = 0.5.
  float restingY;
};
void PrintTo(const ScaleCase& c, std::ostream* os) {
  *os << c.name;
}

class ShapeScale : public Bodies, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ShapeScale, ShapesFollowScaleAndOffset) {
  const ScaleCase& c = GetParam();
  box("Ground", {0, 0}, {20, 1});
  Node* holder = Node::create("Holder");
  holder->setLocalScale(c.scale);
  Node* n = box("N", {0, 5}, {1, 1}, holder);
  n->getComponent<BoxCollider2D>()->setOffset(c.offset);
  // Keeps the box upright, so the resting height depends only on its height and offset and not on
  // how it landed.
  n->addComponent<Body2D>()->setConstraints(Constraints::FreezeRotation);
  frames(150);
  EXPECT_NEAR(n->position().y, c.restingY, 0.03f);
}

// Mirrored has a negative width factor and must still collide like the unit box. In OffsetUp the
// shape sits 1 m above its node, so the node comes to rest at the height of the ground's centre.
INSTANTIATE_TEST_SUITE_P(Scales, ShapeScale,
                         ::testing::Values(ScaleCase{"Unit", {1, 1, 1}, {0, 0}, 1.0f},
                                           ScaleCase{"Double", {2, 2, 1}, {0, 0}, 1.5f},
                                           ScaleCase{"TallOnly", {1, 3, 1}, {0, 0}, 2.0f},
                                           ScaleCase{"Mirrored", {-1, 1, 1}, {0, 0}, 1.0f},
                                           ScaleCase{"OffsetUp", {1, 1, 1}, {0, 1}, 0.0f},
                                           ScaleCase{"OffsetScaled", {2, 2, 1}, {0, 0.5f}, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RescaleCase {
  const char* name;
  bool onParent;  // the scale is set on the node's parent instead of the node
  Vec3 scale;
  float restingY;
};
void PrintTo(const RescaleCase& c, std::ostream* os) {
  *os << c.name;
}

class ShapeRescale : public Bodies, public ::testing::WithParamInterface<RescaleCase> {};

TEST_P(ShapeRescale, AShapeFollowsAScaleSetAfterItWasBuilt) {
  const RescaleCase& c = GetParam();
  box("Ground", {0, 0}, {20, 1});
  Node* holder = Node::create("Holder");
  Node* n = box("N", {0, 3}, {1, 1}, holder);
  n->addComponent<Body2D>()->setConstraints(Constraints::FreezeRotation);
  frames(120);
  // The box has landed at unit scale first, which proves that its shape was already built when the
  // scale changes below.
  ASSERT_NEAR(n->position().y, 1.0f, 0.03f);
  (c.onParent ? holder : n)->setLocalScale(c.scale);
  // Scaling the node itself makes the resting box grow into the ground: at twice the size its
  // lower edge is at 0, half a metre under the ground's top, and it has to be pushed up to 1.5.
  // Scaling the holder also doubles the height of its child, from 1 to 2, so that box falls to 1.5
  // instead.
  frames(150);
  EXPECT_NEAR(n->position().y, c.restingY, 0.03f);
}

INSTANTIATE_TEST_SUITE_P(Scales, ShapeRescale,
                         ::testing::Values(RescaleCase{"Own", false, {2, 2, 1}, 1.5f},
                                           RescaleCase{"OwnTall", false, {1, 3, 1}, 2.0f},
                                           RescaleCase{"Parent", true, {2, 2, 1}, 1.5f},
                                           RescaleCase{"ParentTall", true, {1, 3, 1}, 2.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// A change made to a node, its parents or their components after the shape and body were built
// reaches the simulation: the shape is found where the change put it, and not where it was.
struct LaterChangeCase {
  const char* name;
  /// The scene is a parent "Holder" at the origin and its child "Sign", a 1 x 1 box on its own
  /// static body (or on the holder's body once it has one); `prepare` may set it up further
  /// before it is built, `change` changes it after that.
  void (*prepare)(Node* holder, Node* sign);
  void (*change)(Node* holder, Node* sign);
  // The two points must not both lie inside the shape at the same time, or the test stops before
  // the change is made.
  Vec2 before, after;  // a point inside the shape before the change, and one after it
};
void PrintTo(const LaterChangeCase& c, std::ostream* os) {
  *os << c.name;
}

class LaterChange : public Bodies, public ::testing::WithParamInterface<LaterChangeCase> {};

TEST_P(LaterChange, ReachesTheSimulation) {
  const LaterChangeCase& c = GetParam();
  Node* holder = Node::create("Holder");
  Node* sign = box("Sign", {0, 0}, {1, 1}, holder);
  // Null where the plain scene will do; `change` has no such check and must be given, if only as
  // an empty function.
  if (c.prepare) c.prepare(holder, sign);
  // Lets the simulation build the shapes before the change, because a change made earlier would
  // simply be part of the first build.
  frames(2);
  // Both points are checked beforehand; without this, a shape that already covered `after` or
  // never covered `before` would pass without any change reaching it.
  ASSERT_NE(physics->overlapPoint(c.before), nullptr);
  ASSERT_EQ(physics->overlapPoint(c.after), nullptr);
  c.change(holder, sign);
  frames(60);
  Collider2D* found = physics->overlapPoint(c.after);
  // A hit alone is not enough: the collider has to belong to the sign.
  EXPECT_TRUE(found && found->node() == sign) << "not found where the change put it";
  EXPECT_EQ(physics->overlapPoint(c.before), nullptr) << "still where it was";
}

// Gives the holder a body for a single step and takes it away again. The sign rides down one metre
// with it and then has to stay at -1 during the 60 frames that follow; if the body lived on, the
// sign would be carried about 60 m further.
void turnedOff(Node* holder, Node*) {
  Body2D* b = holder->addComponent<Body2D>();
  b->setGravityScale(0);
  b->setVelocity({0, -60});  // one metre a step
  Node::destroy(b);          // at the end of the frame: after one step
  // Run here so that the step and the removal are both over before the test's own frames begin.
  World::current().step(FrameClock::kFixedStep);
}

// The expected points follow from the transforms or from 60 frames of falling. A holder that gets
// a body falls about 4.99 m and takes the sign along, so the 1 m box covers the point at -5.
INSTANTIATE_TEST_SUITE_P(
    Changes, LaterChange,
    ::testing::Values(LaterChangeCase{"ParentMoved",
                                      nullptr,
                                      [](Node* h, Node*) {
                                        h->setPosition({10, 0, 0});
                                      },
                                      {0, 0},
                                      {10, 0}},
                      LaterChangeCase{"ParentTurned",
                                      [](Node*, Node* s) {
                                        // Three metres along x from the holder; turning the holder
                                        // by 90 degrees about z swings the sign to (0, 3).
                                        s->setLocalPosition({3, 0, 0});
                                      },
                                      [](Node* h, Node*) {
                                        h->setLocalEulerAngles({0, 0, 90});
                                      },
                                      {3, 0},
                                      {0, 3}},
                      LaterChangeCase{"ParentFolded",
                                      [](Node*, Node* s) {
                                        // The node stays at the origin and only its shape is set
                                        // off, so half a turn about y, which flips x, moves the
                                        // shape from 3 to -3 while the node's position does not
                                        // change.
                                        s->getComponent<BoxCollider2D>()->setOffset({3, 0});
                                      },
                                      [](Node* h, Node*) {
                                        h->setLocalEulerAngles({0, 180, 0});
                                      },
                                      {3, 0},
                                      {-3, 0}},
                      LaterChangeCase{"ParentScaled",
                                      [](Node*, Node* s) {
                                        // Scaled by 5, the sign's centre goes to x = 5 and its
                                        // width to 5, so it covers 2.5 to 7.5. The point at 7 is
                                        // reached only if both the position and the size follow;
                                        // with the old size the box would end at 5.5.
                                        s->setLocalPosition({1, 0, 0});
                                      },
                                      [](Node* h, Node*) {
                                        h->setLocalScale({5, 5, 1});
                                      },
                                      {1, 0},
                                      {7, 0}},
                      LaterChangeCase{"Reparented",
                                      nullptr,
                                      [](Node*, Node* s) {
                                        Node* far = Node::create("Far");
                                        far->setPosition({10, 0, 0});
                                        // With false the sign keeps its local position rather than
                                        // its place in the world, so it jumps to the new parent at
                                        // x = 10.
                                        s->setParent(far, false);
                                      },
                                      {0, 0},
                                      {10, 0}},
                      LaterChangeCase{"BodyAddedToTheParent",
                                      nullptr,
                                      [](Node* h, Node*) { h->addComponent<Body2D>(); },
                                      {0, 0},
                                      {0, -5}},
                      LaterChangeCase{"BodyTakenOffTheParent", nullptr, turnedOff, {0, 0}, {0, -1}},
                      LaterChangeCase{"ParentFallingWithABodyOfItsOwn",
                                      [](Node* h, Node* s) {
                                        // The sign's own static body does not hold it in place: it
                                        // still follows the falling holder. The fall starts with
                                        // the two frames before the check, which amount to less
                                        // than a centimetre, so the point at the origin is still
                                        // covered then.
                                        s->addComponent<Body2D>()->setBodyType(BodyType::Static);
                                        h->addComponent<Body2D>();
                                      },
                                      [](Node*, Node*) {},
                                      {0, 0},
                                      {0, -5}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Bodies, NotSimulatedBodiesStandStillAndTouchNothing) {
  box("Ground", {0, 0}, {10, 1});
  Node* n = dynamicBox("N", {0, 3});
  body(n)->setSimulated(false);
  frames(30);
  EXPECT_FLOAT_EQ(n->position().y, 3.0f);
  // A body that is not simulated is hidden from queries too, although its node has not moved.
  EXPECT_EQ(physics->overlapPoint({0, 3}), nullptr);
  body(n)->setSimulated(true);
  frames(60);
  // Back in the simulation it falls the 2 m and rests on the ground: 0.5 for the ground's top plus
  // 0.5 for half the box.
  EXPECT_NEAR(n->position().y, 1.0f, 0.03f);
}

TEST_F(Bodies, BadValuesAreRefusedWithAnErrorLine) {
  Node* n = dynamicBox("N", {0, 0});
  Body2D* b = body(n);
  b->setVelocity({std::nanf(""), 0});
  b->addForce({INFINITY, 0});
  b->setGravityScale(std::nanf(""));
  b->setLinearDamping(-1);
  // One error line for each of the four calls above; none of them is dropped silently or reported
  // twice.
  EXPECT_EQ(errors.size(), 4u);
  // A refused value leaves the old one in place, so the velocity is still zero and the gravity
  // scale still 1.
  EXPECT_EQ(b->velocity(), Vec2{});
  EXPECT_EQ(b->gravityScale(), 1.0f);
  // Had a NaN or an infinite force got through, the steps would carry it into the position, which
  // the next line would catch.
  frames(2);
  EXPECT_TRUE(std::isfinite(n->position().x));
}

}  // namespace
}  // namespace fl::test
