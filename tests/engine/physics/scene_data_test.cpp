/*
 * Loads bodies and colliders from JSON and checks both the fields read and how the result behaves
 * in the simulation. NodeTemplate::parse turns the text into a template, and instantiate() builds
 * nodes from it, as often as needed. Good data must log nothing; a malformed field must log one
 * error that names the field and the node, while the component is still created. The fixture's log
 * sink collects these errors, and its SetUp empties the list before each test.
 */
#include "engine/core/node_template.h"
#include "physics_fixture.h"

namespace fl::test {
namespace {

class SceneData : public PhysicsTest {};

// Crate keeps its body on the parent and its polygon on a child. The offset lifts the outline to
// local y 0..1, so the crate's origin is at its bottom. Body types and constraints may be given by
// name, and a body type also by number: Zone's 2 is read as Static.
constexpr const char* kLevel = R"({
  "name": "Level",
  "children": [
    {"name": "Ground", "position": [0, 0],
     "components": [{"type": "BoxCollider2D", "size": [20, 1]}]},
    {"name": "Crate", "position": [0, 4],
     "components": [{"type": "Body2D", "bodyType": "Dynamic", "gravityScale": 2, "mass": 3,
                     "constraints": ["FreezeRotation", "FreezePositionX"]}],
     "children": [{"name": "Shape", "components": [
        {"type": "PolygonCollider2D", "offset": [0, 0.5],
         "points": [[-0.5, -0.5], [0.5, -0.5], [0.5, 0.5], [-0.5, 0.5]]}]}]},
    {"name": "Zone", "position": [5, 0],
     "components": [{"type": "CircleCollider2D", "radius": 1.5, "isTrigger": true},
                    {"type": "Body2D", "bodyType": 2}]},
    {"name": "Rail", "components": [{"type": "EdgeCollider2D", "points": [[-3, 8], [3, 8]]}]}
  ]})";

TEST_F(SceneData, LoadsBodiesAndCollidersFromScene) {
  auto t = NodeTemplate::parse(kLevel, "level.json");
  ASSERT_TRUE(t);
  Node* level = t->instantiate();
  Node* crate = level->find("Crate");
  Body2D* b = body(crate);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->gravityScale(), 2.0f);
  EXPECT_EQ(b->mass(), 3.0f);
  EXPECT_EQ(b->constraints(), Constraints::FreezeRotation | Constraints::FreezePositionX);
  auto* zone = level->find("Zone")->getComponent<CircleCollider2D>();
  EXPECT_TRUE(zone->isTrigger());
  EXPECT_EQ(zone->radius(), 1.5f);
  EXPECT_EQ(body(level->find("Zone"))->bodyType(), BodyType::Static);
  EXPECT_EQ(level->find("Rail")->getComponent<EdgeCollider2D>()->points().size(), 2u);
  frames(120);
  // The outline's bottom is at the crate's origin, so the crate stops at the ground's top, 0.5,
  // and not half a unit higher.
  EXPECT_NEAR(crate->position().y, 0.5f, 0.03f) << "the offset shape rests on the ground";
  EXPECT_EQ(crate->position().x, 0.0f);
  // Ground covers this point too; Zone wins because it is newer and no sorting order is set.
  EXPECT_EQ(physics->overlapPoint({6, 0})->node()->name(), "Zone");
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(SceneData, CopiesGetBodiesOfTheirOwn) {
  auto t = NodeTemplate::parse(kLevel, "level.json");
  Node* a = t->instantiate();
  Node* b = t->instantiate();
  // Moved before the first step, so the second level falls and lands around its own ground, whose
  // top is at 10.5, well above the first level.
  b->setPosition({0, 10, 0});
  frames(120);
  // Ground and rail have no Body2D, yet each counts as one body, which makes 4 per copy.
  EXPECT_EQ(physics->bodyCount(), 8u) << "crate, zone, ground and rail of each copy";
  EXPECT_NEAR(a->find("Crate")->position().y, 0.5f, 0.03f);
  EXPECT_NEAR(b->find("Crate")->position().y, 10.5f, 0.03f);

  // Copies a live node that has already come to rest, not the template. The copy brings its child
  // shape along, or it would not stop on the ground at 0.5.
  Node* copy = Node::instantiate(a->find("Crate"));
  copy->setPosition({-5, 3, 0});
  frames(60);
  EXPECT_NEAR(copy->position().y, 0.5f, 0.03f);
  EXPECT_NEAR(a->find("Crate")->position().y, 0.5f, 0.03f);
}

struct MalformedCase {
  const char* name;
  const char* component;  // one component entry
  // Text the logged error must contain: the name of the bad field.
  const char* errorPart;
};
void PrintTo(const MalformedCase& c, std::ostream* os) {
  *os << c.name;
}

class MalformedFields : public SceneData, public ::testing::WithParamInterface<MalformedCase> {};

// A bad value must fail neither the parse nor the instantiation. By the time the node exists there
// is exactly one error.
TEST_P(MalformedFields, LogAnErrorAndKeepTheDefault) {
  const MalformedCase& c = GetParam();
  std::string json =
      std::string(R"({"name": "N", "position": [0, 3], "components": [)") + c.component + "]}";
  auto t = NodeTemplate::parse(json, "bad.json");
  ASSERT_TRUE(t);
  Node* n = t->instantiate();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(c.errorPart), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("\"N\""), std::string::npos) << "names the node";
  // Each case has a single component, so just one of these blocks runs; the others get null from
  // getComponent and are skipped.
  if (Body2D* b = body(n)) {
    EXPECT_EQ(b->bodyType(), BodyType::Dynamic);
    EXPECT_EQ(b->mass(), 1.0f);
    EXPECT_EQ(b->constraints(), Constraints::None);
    EXPECT_TRUE(b->simulated());
  }
  if (auto* box = n->getComponent<BoxCollider2D>()) {
    EXPECT_EQ(box->size(), (Vec2{1, 1}));
    EXPECT_FALSE(box->isTrigger());
  }
  if (auto* circle = n->getComponent<CircleCollider2D>()) {
    EXPECT_EQ(circle->radius(), 0.5f);
  }
  if (auto* poly = n->getComponent<PolygonCollider2D>()) {
    // Four points are the default outline, so a list with a bad entry is dropped as a whole
    // instead of keeping its good points.
    EXPECT_EQ(poly->points().size(), 4u);
  }
  if (auto* edge = n->getComponent<EdgeCollider2D>()) {
    EXPECT_EQ(edge->points().size(), 2u);
  }
  // Steps the world with the component as loaded, to show that it can also be simulated.
  frames(3);
}

// Covers wrong JSON types, unknown names, numbers out of range and point lists that are too short.
// "FreezeX" is refused where kLevel's "FreezePositionX" is accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedFields,
    ::testing::Values(
        MalformedCase{"UnknownBodyType", R"({"type": "Body2D", "bodyType": "Flying"})", "bodyType"},
        MalformedCase{"BodyTypeOutOfRange", R"({"type": "Body2D", "bodyType": 7})", "bodyType"},
        MalformedCase{"MassNotANumber", R"({"type": "Body2D", "mass": "heavy"})", "mass"},
        MalformedCase{"NegativeMass", R"({"type": "Body2D", "mass": -2})", "mass"},
        MalformedCase{"SimulatedNotABool", R"({"type": "Body2D", "simulated": 3})", "simulated"},
        MalformedCase{"UnknownConstraint", R"({"type": "Body2D", "constraints": ["FreezeX"]})",
                      "constraints"},
        MalformedCase{"ConstraintBitsTooHigh", R"({"type": "Body2D", "constraints": 9})",
                      "constraints"},
        MalformedCase{"VelocityNotAPair", R"({"type": "Body2D", "velocity": [1]})", "velocity"},
        MalformedCase{"NegativeBoxSize", R"({"type": "BoxCollider2D", "size": [-1, 2]})", "size"},
        MalformedCase{"BoxSizeText", R"({"type": "BoxCollider2D", "size": "big"})", "size"},
        MalformedCase{"TriggerText", R"({"type": "BoxCollider2D", "isTrigger": "yes"})",
                      "isTrigger"},
        MalformedCase{"OffsetObject", R"({"type": "BoxCollider2D", "offset": {"x": 1}})", "offset"},
        MalformedCase{"NegativeRadius", R"({"type": "CircleCollider2D", "radius": -2})", "radius"},
        MalformedCase{"TwoPointPolygon",
                      R"({"type": "PolygonCollider2D", "points": [[0, 0], [1, 0]]})", "points"},
        MalformedCase{"PolygonBadEntry",
                      R"({"type": "PolygonCollider2D", "points": [[0, 0], "x", [1, 1]]})",
                      "points"},
        MalformedCase{"PolygonNotAList", R"({"type": "PolygonCollider2D", "points": 5})", "points"},
        MalformedCase{"OnePointEdge", R"({"type": "EdgeCollider2D", "points": [[0, 0]]})",
                      "points"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneData, ASelfCrossingOutlineFallsBackToItsHull) {
  Node* n = Node::create("Bowtie");
  // The first and third sides cross at the origin, leaving a left and a right lobe. The point (0,
  // 0.8) lies between them, but inside the hull, the square from -1 to 1.
  n->addComponent<PolygonCollider2D>()->setPoints({{-1, -1}, {1, 1}, {1, -1}, {-1, 1}});
  EXPECT_NE(physics->overlapPoint({0, 0.8f}), nullptr) << "inside the hull, outside the bowtie";
  // The fallback is reported as an error although the collider remains usable.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("crosses itself"), std::string::npos);
}

}  // namespace
}  // namespace fl::test
