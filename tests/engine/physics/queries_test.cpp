/*
 * Checks point and ray queries against colliders made, moved, turned or scaled just before the
 * call. A ray of zero length acts as a point query and lists hits topmost first, by sorting order
 * and then newest first, while a real ray lists them by distance. Most tests step no frames, so
 * the queries themselves have to pick up the latest state of the nodes.
 */
#include <map>

#include "physics_fixture.h"

namespace fl::test {
namespace {

class Queries : public PhysicsTest {
 protected:
  // Keeps the order of raycastAll, which is what the tests compare; the zero direction makes it a
  // point query, so the 100 plays no part in the reach.
  std::vector<std::string> namesAt(Vec2 p) {
    std::vector<std::string> out;
    for (auto& h : physics->raycastAll(p, {0, 0}, 100)) out.push_back(h.node->name());
    return out;
  }
};

TEST_F(Queries, ZeroRayListsCollidersAtThePointTopmostThenNewestFirst) {
  std::map<std::string, int> order{{"Front", 5}, {"Back", 0}, {"Middle", 0}, {"Far", 9}};
  // The map is captured by reference, so the later change to order["Back"] counts at the next
  // query without setting the provider again. Names not in the map get order 0.
  physics->setSortingOrderProvider([&](Node* n) { return order[n->name()]; });
  box("Front", {0.2f, 0}, {1, 1});    // created first, drawn on top
  box("Back", {0, 0.2f}, {1, 1});     // older of the two at order 0
  box("Middle", {-0.2f, 0}, {1, 1});  // newer of the two at order 0
  box("Far", {5, 0}, {1, 1});         // not at the point
  Node* off = box("Off", {0, 0}, {1, 1});
  off->getComponent<BoxCollider2D>()->setEnabled(false);
  Node* edge = Node::create("Edge");
  // Runs straight through the tested point and is still not listed, since an edge has no inside.
  edge->addComponent<EdgeCollider2D>()->setPoints({{-1, 0}, {1, 0}});
  EXPECT_EQ(namesAt({0, 0}), (Lines{"Front", "Middle", "Back"}))
      << "queries see colliders made this frame; disabled ones and edges are left out";
  frames(3);
  EXPECT_EQ(namesAt({0, 0}), (Lines{"Front", "Middle", "Back"})) << "stable from frame to frame";
  order["Back"] = 7;
  EXPECT_EQ(namesAt({0, 0}), (Lines{"Back", "Front", "Middle"}));
  EXPECT_EQ(physics->overlapPoint({0, 0})->node()->name(), "Back");
  EXPECT_EQ(physics->overlapPoint({2.5f, 0}), nullptr);
}

// Hand belongs to Player's body, yet the hit names Hand, the collider's own node. It comes first
// because it is newer than Trigger and no order is set.
TEST_F(Queries, ZeroRayIncludesTriggersAndBodiesChildShapes) {
  Node* trigger = box("Trigger", {0, 0}, {2, 2});
  trigger->getComponent<BoxCollider2D>()->setTrigger(true);
  Node* player = Node::create("Player");
  player->addComponent<Body2D>()->setGravityScale(0);
  box("Hand", {0.5f, 0}, {0.5f, 0.5f}, player);
  EXPECT_EQ(namesAt({0.5f, 0}), (Lines{"Hand", "Trigger"}));
}

// No frame runs between the moves and the queries, so a collider without a body must be brought up
// to date by the query itself.
TEST_F(Queries, MovedStaticCollidersAreFoundWhereTheyAreNow) {
  Node* n = box("Sign", {0, 0}, {1, 1});
  frames(1);
  n->setPosition({10, 0, 0});
  EXPECT_EQ(physics->overlapPoint({0, 0}), nullptr);
  ASSERT_NE(physics->overlapPoint({10, 0}), nullptr);
  n->setLocalEulerAngles({0, 0, 45});
  // The unturned side ends at 10.5; turned by 45 degrees, the corner reaches 10 + 0.707, past the
  // tested 10.65.
  EXPECT_NE(physics->overlapPoint({10.65f, 0}), nullptr) << "the corner turned onto the point";
}

struct CircleCase {
  const char* name;
  Vec3 scale;
  Vec2 point;
  bool inside;
};
void PrintTo(const CircleCase& c, std::ostream* os) {
  *os << c.name;
}

class CircleScale : public Queries, public ::testing::WithParamInterface<CircleCase> {};

TEST_P(CircleScale, RadiusTakesTheLargerScale) {
  const CircleCase& c = GetParam();
  Node* n = Node::create("Ball");
  n->setLocalScale(c.scale);
  n->addComponent<CircleCollider2D>()->setRadius(0.5f);
  EXPECT_EQ(physics->overlapPoint(c.point) != nullptr, c.inside);
}

INSTANTIATE_TEST_SUITE_P(Points, CircleScale,
                         ::testing::Values(CircleCase{"UnitInside", {1, 1, 1}, {0.45f, 0}, true},
                                           CircleCase{"UnitOutside", {1, 1, 1}, {0.9f, 0}, false},
                                           CircleCase{"WideX", {2, 1, 1}, {0.9f, 0}, true},
                                           CircleCase{"WideXUpwards", {2, 1, 1}, {0, 0.9f}, true},
                                           CircleCase{"Mirrored", {-2, 1, 1}, {0.9f, 0}, true},
                                           CircleCase{"Zero", {0, 0, 1}, {0, 0}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Queries, RayHitsNearestFirstWithinItsLength) {
  box("Near", {0, 0}, {1, 1});
  box("Far", {5, 0}, {1, 1});
  Node* rail = Node::create("Rail");
  rail->setPosition({10, 0});
  rail->addComponent<EdgeCollider2D>()->setPoints({{0, -1}, {0, 1}});
  // The direction has length 2, but distances come out in world units: Near's left side at -0.5 is
  // 9.5 from the start at -10.
  auto hits = physics->raycastAll({-10, 0}, {2, 0}, 100);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].node->name(), "Near");
  EXPECT_NEAR(hits[0].distance, 9.5f, 1e-4f);
  EXPECT_NEAR(hits[0].point.x, -0.5f, 1e-4f);
  EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-4f);
  EXPECT_EQ(hits[1].node->name(), "Far");
  EXPECT_NEAR(hits[1].distance, 14.5f, 1e-4f);
  EXPECT_EQ(hits[2].node->name(), "Rail") << "rays find edges";
  // A length of 12 ends at x = 2, between Near and Far.
  EXPECT_EQ(physics->raycastAll({-10, 0}, {1, 0}, 12).size(), 1u);
  EXPECT_TRUE(physics->raycastAll({-10, 0}, {-1, 0}, 100).empty());

  auto inside = physics->raycast({5, 0}, {1, 0}, 100);
  ASSERT_TRUE(inside);
  EXPECT_EQ(inside->node->name(), "Far");
  EXPECT_EQ(inside->distance, 0.0f) << "a ray that starts inside a shape hits it at once";
}

TEST_F(Queries, NonFiniteInputIsRefused) {
  box("A", {0, 0}, {1, 1});
  EXPECT_TRUE(physics->raycastAll({NAN, 0}, {1, 0}, 10).empty());
  EXPECT_TRUE(physics->overlapPointAll({0, INFINITY}).empty());
  // Each refused query logs one error besides returning nothing.
  EXPECT_EQ(errors.size(), 2u);
}

}  // namespace
}  // namespace fl::test
