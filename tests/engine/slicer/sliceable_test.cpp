// Sliceable on nodes in a world with physics: pieces, their bodies, pictures and components.
#include <gtest/gtest.h>

#include "engine/core/dump_info.h"
#include "engine/core/node_template.h"
#include "engine/slicer/collider_outline.h"
#include "engine/slicer/slicer_controller.h"
#include "slicer_fixture.h"

namespace fl::test {
namespace {

using polygon::Outline;

// The node needs a Sliceable; the pointer is used unchecked.
std::vector<Vec2> worldOutline(Node* n) {
  return n->getComponent<Sliceable>()->worldOutline();
}

// The tests build a node, cut it and read lastPieces() at once, since the original and its
// Sliceable last only until the frame ends. They run frames where removal or physics is the point.
class Slicing : public SlicerTest {};

TEST_F(Slicing, HangingBoxCutInTwoGivesTwoDynamicPiecesUnderTheSameParent) {
  Node* parent = Node::create("cutObjects");
  Node* box = sliceableBox("Box", {1, 2}, {2, 2}, parent);
  box->setTag("cuttable");
  Body2D* original = box->getComponent<Body2D>();
  original->setMass(4);
  // Goes null once the node is destroyed, where the plain pointer would dangle.
  Ref<Node> boxRef = box;

  ASSERT_TRUE(box->getComponent<Sliceable>()->sliceAlong({1, 0}, {1, 4}));
  // A copy, because the list belongs to the original's Sliceable, which the next frame removes.
  auto pieces = box->getComponent<Sliceable>()->lastPieces();
  ASSERT_EQ(pieces.size(), 2u);
  Vec3 leftAt = pieces[0]->position();
  frames(1);
  EXPECT_FALSE(boxRef) << "the original is gone after the frame";
  // Two children mean both that the original has left the parent and that the pieces were put in
  // its place.
  ASSERT_EQ(parent->childCount(), 2u);

  Node* left = pieces[0].get();
  Node* right = pieces[1].get();
  ASSERT_TRUE(left && right);
  // Pieces may come in either order, so they are sorted by x before being compared by side.
  if (left->position().x + worldOutline(left)[0].x > right->position().x + worldOutline(right)[0].x)
    std::swap(left, right);
  // The colliders stay 0.0075 back from the cut, so that the pieces do not push each other.
  EXPECT_TRUE(sameOutline(worldOutline(left), {{0, 1}, {0.9925f, 1}, {0.9925f, 3}, {0, 3}}));
  EXPECT_TRUE(sameOutline(worldOutline(right), {{1.0075f, 1}, {2, 1}, {2, 3}, {1.0075f, 3}}));
  EXPECT_NEAR(distance(pieces[0]->position(), leftAt), 0, 1e-5f) << "no jump in the first step";
  EXPECT_EQ(pieces[0]->localEulerAngles().z, 0);
  float massSum = 0, areaSum = 0;
  for (Node* p : {left, right}) {
    EXPECT_EQ(p->parent(), parent);
    EXPECT_EQ(p->name(), "Box");
    EXPECT_EQ(p->tag(), "cuttable");
    EXPECT_EQ(p->getComponent<BoxCollider2D>(), nullptr) << "the box is replaced";
    ASSERT_NE(p->getComponent<PolygonCollider2D>(), nullptr);
    Body2D* b = p->getComponent<Body2D>();
    EXPECT_EQ(b->bodyType(), BodyType::Dynamic);
    EXPECT_EQ(b->gravityScale(), 0);
    EXPECT_NE(p->getComponent<Sliceable>(), nullptr) << "pieces can be cut again";
    massSum += b->mass();
    areaSum += p->getComponent<Sliceable>()->area();
  }
  // The mass is shared out in full, although the colliders lose a strip along the cut: 2 + 2 = 4.
  EXPECT_NEAR(massSum, 4, 1e-4f);
  // Each side gives up 0.0075 along a cut 2 long, so 4 - 0.03 = 3.97 is left.
  EXPECT_NEAR(areaSum, 4 - 2 * 2 * 0.0075f, 1e-4f);
  EXPECT_NEAR(left->getComponent<Body2D>()->mass(), 2, 1e-4f);

  // Released, both fall.
  for (Node* p : {left, right}) p->getComponent<Body2D>()->setGravityScale(1);
  // Read before any step runs with gravity on, to give the fall a starting height.
  float leftY = left->position().y, rightY = right->position().y;
  frames(3);
  EXPECT_LT(left->position().y, leftY);
  EXPECT_LT(right->position().y, rightY);
  // The message is evaluated only when the check fails, so front() is not reached on an empty
  // list.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(Slicing, PiecesShowTheirPartOfThePictureWhereItWas) {
  Node* box = sliceableBox("Box", {0, 0});
  auto* s = box->getComponent<Sliceable>();
  ASSERT_TRUE(s->sliceAlong({-0.5f, -3}, {-0.5f, 3}));  // a quarter off the left
  for (auto& p : s->lastPieces()) {
    auto* r = p->getComponent<SpriteRenderer>();
    ASSERT_TRUE(r->hasPolygon());
    // Either piece is a rectangle: four corners, two triangles, six indices.
    EXPECT_EQ(r->polygonTriangles().size(), 6u);
    float uvArea = std::fabs(polygon::signedArea(r->polygonUvs()));
    float pieceArea = std::fabs(polygon::signedArea(r->polygonPoints()));
    // The 2 x 2 picture maps onto a uv square of area 1, so uv area is a quarter of sprite area:
    // the left strip of 0.5 x 2 = 1 covers 0.25.
    EXPECT_NEAR(uvArea, pieceArea / 4, 1e-4f) << "the uvs cover the piece's share";
    for (size_t i = 0; i < r->polygonPoints().size(); ++i) {
      // Sprite units (-1..1) map onto 0..1 of the picture.
      Vec2 pt = r->polygonPoints()[i], uv = r->polygonUvs()[i];
      EXPECT_NEAR(uv.x, (pt.x + 1) / 2, 1e-5f);
      EXPECT_NEAR(uv.y, (pt.y + 1) / 2, 1e-5f);
    }
  }
}

TEST_F(Slicing, AColliderReachingPastItsPictureDrawsOnlyThePictureOfEachPiece) {
  // The picture is 2 x 2; the collider is 6 wide, reaching 2 past each side.
  Node* plank = sliceableBox("Plank", {0, 0}, {6, 2});
  auto* s = plank->getComponent<Sliceable>();
  // The collider spans x -3..3, so the cut leaves 5 x 2 = 10 on the left with the whole picture in
  // it, and 1 x 2 = 2 on the right with none.
  ASSERT_TRUE(s->sliceAlong({2, -3}, {2, 3}));  // 1 past the picture's right edge
  ASSERT_EQ(s->lastPieces().size(), 2u);
  // Both kinds are counted, so that the test cannot pass with two blank pieces or two drawn ones.
  int drawn = 0, blank = 0;
  for (auto& p : s->lastPieces()) {
    auto* r = p->getComponent<SpriteRenderer>();
    // A piece with no part of the picture has its sprite name cleared but still exists as a body
    // that can be cut.
    if (r->spriteName().empty()) {
      ++blank;
      EXPECT_LT(p->getComponent<Sliceable>()->area(), 3.0f) << "the small piece off the picture";
      continue;
    }
    ++drawn;
    ASSERT_TRUE(r->hasPolygon());
    for (Vec2 uv : r->polygonUvs()) {
      EXPECT_GE(uv.x, -1e-5f);
      EXPECT_LE(uv.x, 1 + 1e-5f);
      EXPECT_GE(uv.y, -1e-5f);
      EXPECT_LE(uv.y, 1 + 1e-5f);
    }
    EXPECT_NEAR(std::fabs(polygon::signedArea(r->polygonPoints())), 4, 1e-3f)
        << "the whole picture, no more";
  }
  EXPECT_EQ(drawn, 1);
  EXPECT_EQ(blank, 1);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(Slicing, FlippedPictureKeepsItsPlacesThroughACutAndACutOfAPiece) {
  Node* box = sliceableBox("Box", {0, 0});
  // Flipped, u runs the other way, (1 - x) / 2: x 0.5 gives 0.25 and x 1 gives 0.
  box->getComponent<SpriteRenderer>()->setFlipX(true);
  auto* s = box->getComponent<Sliceable>();
  ASSERT_TRUE(s->sliceAlong({0.5f, -3}, {0.5f, 3}));
  // The right-hand piece in world (x 0.5..1) shows the picture's left edge (u 0..0.25).
  Node* right = nullptr;
  for (auto& p : s->lastPieces())
    if (polygon::centroid(worldOutline(p.get())).x > 0.5f) right = p.get();
  ASSERT_TRUE(right);
  auto* r = right->getComponent<SpriteRenderer>();
  for (Vec2 uv : r->polygonUvs()) EXPECT_LE(uv.x, 0.25f + 1e-5f);
  // Cut the piece again across: its quarter splits into two eighths of the picture.
  auto* again = right->getComponent<Sliceable>();
  // Starts at x 0, outside this piece (about 0.5 to 1), so the segment spans it completely.
  ASSERT_TRUE(again->sliceAlong({0, 0}, {2, 0}));
  for (auto& p : again->lastPieces()) {
    auto* pr = p->getComponent<SpriteRenderer>();
    bool top = polygon::centroid(worldOutline(p.get())).y > 0;
    for (Vec2 uv : pr->polygonUvs()) {
      EXPECT_LE(uv.x, 0.25f + 1e-5f);
      // The flip is in x only, so v still grows upward and the cut at y 0 falls on v 0.5.
      EXPECT_TRUE(top ? uv.y >= 0.5f - 1e-5f : uv.y <= 0.5f + 1e-5f) << uv.y;
    }
  }
}

// Checks that a component the slicer has no special handling for here, and a child node, reach
// both pieces with their values.
TEST_F(Slicing, GameComponentsAndChildrenComeAlong) {
  Node* box = sliceableBox("Box", {0, 0});
  box->addComponent<Marker>()->value = 7;
  Node::create("Shine", box);
  auto* s = box->getComponent<Sliceable>();
  ASSERT_TRUE(s->sliceAlong({-2, 0.2f}, {2, -0.2f}));
  for (auto& p : s->lastPieces()) {
    auto* m = p->getComponent<Marker>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->value, 7);
    EXPECT_EQ(m->enables, 2) << "the copy was enabled (once for the original's count, once own)";
    EXPECT_NE(p->find("Shine"), nullptr);
  }
}

TEST_F(Slicing, BodySettingsAndMotionCarryOverAndPushApartSeparates) {
  Node* box = sliceableBox("Box", {0, 0});
  Body2D* b = box->getComponent<Body2D>();
  b->setBodyType(BodyType::Kinematic);
  b->setGravityScale(0.5f);
  b->setVelocity({3, 1});
  auto* s = box->getComponent<Sliceable>();
  // An extra speed along the cut's normal, added to the inherited velocity: 3 - 2 = 1 for the left
  // piece and 3 + 2 = 5 for the right. The cut is vertical, so y stays 1.
  s->setPushApart(2);
  ASSERT_TRUE(s->sliceAlong({0, -2}, {0, 2}));  // upward: the left piece is on the left normal
  for (auto& p : s->lastPieces()) {
    Body2D* pb = p->getComponent<Body2D>();
    EXPECT_EQ(pb->bodyType(), BodyType::Kinematic);
    EXPECT_EQ(pb->gravityScale(), 0.5f);
    bool left = polygon::centroid(worldOutline(p.get())).x < 0;
    EXPECT_NEAR(pb->velocity().x, left ? 1 : 5, 1e-4f);
    EXPECT_NEAR(pb->velocity().y, 1, 1e-4f);
  }
}

// A point of a turning body moves at the angular speed times its distance from the centre. At 90
// degrees a second (about 1.571 radians) the centres at x -0.5 and 0.5 move at about -0.785 and
// 0.785 in y; the spin itself is passed on unchanged.
TEST_F(Slicing, ATurningBodysPiecesMoveWithTheirPartOfIt) {
  Node* box = sliceableBox("Box", {0, 0});
  box->getComponent<Body2D>()->setAngularVelocity(90);  // a quarter turn a second
  auto* s = box->getComponent<Sliceable>();
  ASSERT_TRUE(s->sliceAlong({0, -2}, {0, 2}));
  for (auto& p : s->lastPieces()) {
    Body2D* pb = p->getComponent<Body2D>();
    float cx = polygon::centroid(worldOutline(p.get())).x < 0 ? -0.5f : 0.5f;  // piece centre
    EXPECT_NEAR(pb->velocity().y, cx * 90 * kDegToRad, 1e-4f);
    EXPECT_EQ(pb->angularVelocity(), 90);
  }
}

TEST_F(Slicing, CutsInWorldUnitsWhateverTheNodesTurnAndScale) {
  Node* box = sliceableBox("Box", {3, 0}, {2, 1});
  box->setLocalEulerAngles({0, 0, 90});
  // The 2 x 1 box turned by 90 degrees is 1 wide and 2 tall, then doubled, hence an area of 8. The
  // cut at y 1 leaves 2 x 1 = 2 above and 2 x 3 = 6 below.
  box->setLocalScale({2, 2, 1});  // world: 2 wide, 4 tall, centred on (3, 0)
  auto* s = box->getComponent<Sliceable>();
  EXPECT_NEAR(s->area(), 8, 1e-4f);
  ASSERT_TRUE(s->sliceAlong({0, 1}, {5, 1}));
  std::vector<float> areas;
  for (auto& p : s->lastPieces()) areas.push_back(p->getComponent<Sliceable>()->area());
  std::sort(areas.begin(), areas.end());
  ASSERT_EQ(areas.size(), 2u);
  // The clearance takes 2 x 0.0075 = 0.015 from a piece, within the tolerance. Measured in local
  // units it would be doubled by the scale to 0.03 and fail.
  EXPECT_NEAR(areas[0], 2, 0.02f);
  EXPECT_NEAR(areas[1], 6, 0.02f);
}

TEST_F(Slicing, ConcaveOutlineCrossedTwiceGivesThreePieces) {
  Node* u = sliceablePolygon("U", {0, 0},
                             {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}});
  auto* s = u->getComponent<Sliceable>();
  // The segment crosses both prongs at half their height: two tips of 1 x 1 come off, and the foot
  // with the two stumps stays in one piece of 5.
  ASSERT_TRUE(s->sliceAlong({-1, 2}, {4, 2}));
  std::vector<float> areas;
  for (auto& p : s->lastPieces()) areas.push_back(p->getComponent<Sliceable>()->area());
  std::sort(areas.begin(), areas.end());
  ASSERT_EQ(areas.size(), 3u);
  EXPECT_NEAR(areas[0], 1, 0.02f);  // less the clearance along the cut
  EXPECT_NEAR(areas[1], 1, 0.02f);
  EXPECT_NEAR(areas[2], 5, 0.02f);
}

TEST_F(Slicing, CircleIsCutAsATwentyFourSidedPolygon) {
  Node* n = bare("Ball", {0, 0}, nullptr);
  n->addComponent<CircleCollider2D>()->setRadius(1);
  auto* s = n->addComponent<Sliceable>();
  float whole = s->area();
  EXPECT_NEAR(whole, 12 * std::sin(2 * 3.14159265f / 24), 1e-4f);
  ASSERT_TRUE(s->sliceAlong({-2, 0.1f}, {2, 0.1f}));
  float sum = 0;
  for (auto& p : s->lastPieces()) {
    // A round collider cannot describe a cut circle, so the pieces must not keep it.
    EXPECT_EQ(p->getComponent<CircleCollider2D>(), nullptr);
    sum += p->getComponent<Sliceable>()->area();
  }
  // The chord is close to 2 long and loses 0.0075 on both sides, about 0.03 in all; the wider
  // tolerance covers its exact length and the slanting sides.
  EXPECT_NEAR(sum, whole - 2 * 2 * 0.0075f, 0.003f);
}

TEST_F(Slicing, SegmentsThatDoNotCrossCompletelyChangeNothing) {
  struct Case {
    const char* what;
    Vec2 a, b;
  } cases[] = {{"ends inside", {0, -3}, {0, 0.5f}},
               {"starts inside", {0, 0.5f}, {0, 3}},
               {"misses", {3, -3}, {3, 3}},
               {"along an edge", {-3, 1}, {3, 1}}};
  Node* parent = Node::create("cutObjects");
  Node* box = sliceableBox("Box", {0, 0}, {2, 2}, parent);
  auto* s = box->getComponent<Sliceable>();
  // The same box serves all the cases, which works only because a refused cut leaves it untouched.
  for (const Case& c : cases) {
    EXPECT_FALSE(s->crossedBy(c.a, c.b)) << c.what;
    EXPECT_FALSE(s->sliceAlong(c.a, c.b)) << c.what;
    EXPECT_TRUE(s->lastPieces().empty()) << c.what;
  }
  // One frame on, a removal or a new piece still pending would show in the child count.
  frames(1);
  EXPECT_EQ(parent->childCount(), 1u);
  EXPECT_NE(box->getComponent<BoxCollider2D>(), nullptr);
}

TEST_F(Slicing, AnOriginalIsCutOnceAndSmallPiecesAreNotCutAgain) {
  Node* box = sliceableBox("Box", {0, 0});
  auto* s = box->getComponent<Sliceable>();
  // The limit looks at what is about to be cut and not at what comes out: the box of 4 may still
  // yield a piece of 1.
  s->setMinArea(1.5f);
  ASSERT_TRUE(s->sliceAlong({0.5f, -3}, {0.5f, 3}));  // pieces of 3 and 1
  EXPECT_TRUE(s->wasSliced());
  // The original stays around until the frame ends, so it has to refuse a second cut itself and
  // keep its first two pieces.
  EXPECT_FALSE(s->sliceAlong({-3, 0}, {3, 0})) << "already cut this frame";
  EXPECT_EQ(s->lastPieces().size(), 2u);
  int cut = 0;
  for (auto& p : s->lastPieces()) {
    auto* ps = p->getComponent<Sliceable>();
    // Pieces inherit the limit, which is what stops cutting from going on without end.
    EXPECT_EQ(ps->minArea(), 1.5f);
    bool big = ps->area() > 2;
    // The query applies the area limit as well, so it says no for the small piece although the
    // segment runs right across it.
    EXPECT_EQ(ps->crossedBy({-3, 0}, {3, 0}), big);
    if (ps->sliceAlong({-3, 0}, {3, 0})) ++cut;
  }
  EXPECT_EQ(cut, 1) << "only the 3-unit piece is cut; the 1-unit piece stays whole";
}

TEST_F(Slicing, DisabledOrColliderlessNodesAreNotCut) {
  Node* box = sliceableBox("Box", {0, 0});
  auto* s = box->getComponent<Sliceable>();
  s->setEnabled(false);
  EXPECT_FALSE(s->sliceAlong({0, -3}, {0, 3}));
  EXPECT_TRUE(Sliceable::allEnabled().empty());
  s->setEnabled(true);
  // The list follows the enabled state at once, with no frame in between.
  EXPECT_EQ(Sliceable::allEnabled(), std::vector<Sliceable*>{s});

  Node* bareNode = bare("NoCollider", {5, 0}, nullptr);
  auto* lone = bareNode->addComponent<Sliceable>();
  EXPECT_FALSE(lone->sliceAlong({5, -3}, {5, 3}));
  // One message in total: the missing collider is reported, while the cut refused on the disabled
  // component added nothing.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("NoCollider"), std::string::npos) << errors[0];
  EXPECT_TRUE(lone->worldOutline().empty());
}

// The type and field names in this JSON are the ones scene files depend on, so renaming one breaks
// existing data. Widths of 0 are given on purpose, to show that zero is taken as a value and not
// replaced by a default.
TEST_F(Slicing, SceneDataNamesTheComponentsAndTheirFields) {
  auto t = NodeTemplate::parse(R"({"name": "Cuts", "components": [
      {"type": "SlicerController", "pushApart": true, "lineWidth": 0.3,
       "lineColor": [1, 0, 0, 1], "edgeWidth": 0, "edgeColor": [0, 0, 1, 1]},
      {"type": "Sliceable", "pushApart": 1.5, "minArea": 0.2},
      {"type": "ColliderOutline", "lineWidth": 0}]})",
                               "cuts.json");
  ASSERT_TRUE(t);
  Node* n = t->instantiate();
  auto* c = n->getComponent<SlicerController>();
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->pushApart());
  EXPECT_FLOAT_EQ(c->lineWidth(), 0.3f);
  EXPECT_EQ(c->lineColor(), (Color{1, 0, 0, 1}));
  EXPECT_EQ(c->edgeWidth(), 0);
  EXPECT_EQ(c->edgeColor(), (Color{0, 0, 1, 1}));
  auto* s = n->getComponent<Sliceable>();
  ASSERT_NE(s, nullptr);
  EXPECT_FLOAT_EQ(s->pushApart(), 1.5f);
  EXPECT_FLOAT_EQ(s->minArea(), 0.2f);
  ASSERT_NE(n->getComponent<ColliderOutline>(), nullptr);
  EXPECT_EQ(n->getComponent<ColliderOutline>()->lineWidth(), 0);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(Slicing, MalformedFieldsAreRefusedOrClamped) {
  struct Case {
    const char* json;
    bool error;
  } cases[] = {
      {R"({"type": "SlicerController", "sliceType": "Radial"})", true},
      {R"({"type": "SlicerController", "lineWidth": -1})", false},
      {R"({"type": "Sliceable", "pushApart": -2, "minArea": -1})", false},
      {R"({"type": "Sliceable", "minArea": "big"})", false},
      {R"({"type": "ColliderOutline", "lineWidth": -3})", false},
  };
  for (const Case& c : cases) {
    // Cleared for each case, so that the error check below sees only this component's messages.
    errors.clear();
    auto t = NodeTemplate::parse(std::string(R"({"name": "N", "components": [)") + c.json + "]}",
                                 "case.json");
    ASSERT_TRUE(t) << c.json;
    Node* n = t->instantiate();
    // An unknown slice type is reported; negative numbers and a text in place of a number are put
    // right without a message.
    EXPECT_EQ(!errors.empty(), c.error) << c.json;
    // A case holds a single component, so just one of the three blocks below applies to it.
    if (auto* ctl = n->getComponent<SlicerController>()) {
      EXPECT_EQ(ctl->sliceType(), SliceType::Linear);
      EXPECT_GE(ctl->lineWidth(), 0);
    }
    if (auto* s = n->getComponent<Sliceable>()) {
      EXPECT_GE(s->pushApart(), 0);
      EXPECT_GE(s->minArea(), 0);
    }
    if (auto* o = n->getComponent<ColliderOutline>()) {
      // A negative width ends up as exactly 0.
      EXPECT_EQ(o->lineWidth(), 0);
    }
    Node::destroy(n);
  }
}

TEST_F(Slicing, DumpShowsThePieceCount) {
  Node* box = sliceableBox("Box", {0, 0});
  auto* s = box->getComponent<Sliceable>();
  DumpInfo before;
  s->describe(before);
  EXPECT_EQ(before.extra["pieces"], "0");
  EXPECT_EQ(before.extra["area"], "4");
  ASSERT_TRUE(s->sliceAlong({0, -3}, {0, 3}));
  DumpInfo after;
  // The original can still be asked after the cut because no frame has run; it now counts its
  // pieces.
  s->describe(after);
  EXPECT_EQ(after.extra["pieces"], "2");
  DumpInfo piece;
  s->lastPieces()[0]->getComponent<SpriteRenderer>()->describe(piece);
  // Half of a square is a rectangle, so four points show that the cut added no spare ones.
  EXPECT_EQ(piece.extra["polygonPoints"], "4");
}

}  // namespace
}  // namespace fl::test
