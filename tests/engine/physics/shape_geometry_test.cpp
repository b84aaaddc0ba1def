/*
 * Feeds outlines, boxes and edges through convexHull, triangulate and build, then measures what
 * comes back. build takes a shape, an offset and a transform and returns polygons or segments, or
 * nothing for a shape too small to keep. Areas are signed throughout, so a piece wound the wrong
 * way lowers a sum and cannot hide. A table of outlines drives one parameterised test; the other
 * tests give their shapes directly.
 */
#include "engine/physics/shape_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace fl::shapes {
namespace {

float area(const std::vector<Vec2>& p) {
  return doubleSignedArea(p) * 0.5f;
}

float totalArea(const Pieces& pieces) {
  float a = 0;
  for (auto& p : pieces.polygons) a += area(p);
  return a;
}

void expectValid(const Pieces& pieces) {
  for (auto& p : pieces.polygons) {
    EXPECT_GE(p.size(), 3u);
    EXPECT_LE(p.size(), kMaxPolygonVertices);
    EXPECT_GE(area(p), kMinArea) << "counter-clockwise with some area";
    // Hulling a convex polygon keeps all its corners, so a lower count betrays a dent, a repeated
    // point or a point on a straight side.
    EXPECT_EQ(convexHull(p).size(), p.size()) << "convex";
  }
}

ColliderShape polygon(std::vector<Vec2> pts) {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Polygon;
  s.points = std::move(pts);
  return s;
}

TEST(ConvexHull, DropsInnerDuplicateAndCollinearPoints) {
  // Only the corners of the 2x2 square survive: (1, 0), (0.001, 0) and (2, 1) lie on its sides and
  // (1, 1) inside it.
  auto hull = convexHull({{0, 0}, {1, 0}, {2, 0}, {2, 2}, {1, 1}, {0, 2}, {0.001f, 0}, {2, 1}});
  EXPECT_EQ(hull.size(), 4u);
  EXPECT_FLOAT_EQ(area(hull), 4.0f);
  EXPECT_LE(convexHull({{0, 0}, {1, 1}, {2, 2}}).size(), 2u) << "a line has no hull";
}

struct PolygonCase {
  const char* name;
  std::vector<Vec2> outline;
  float area;
  bool usedHull;
};
void PrintTo(const PolygonCase& c, std::ostream* os) {
  *os << c.name;
}

class Polygons : public ::testing::TestWithParam<PolygonCase> {};

TEST_P(Polygons, SplitIntoValidPiecesOfTheSameArea) {
  const PolygonCase& c = GetParam();
  Pieces pieces = build(polygon(c.outline), {}, Affine2{});
  expectValid(pieces);
  EXPECT_NEAR(totalArea(pieces), c.area, 1e-4f);
  EXPECT_EQ(pieces.usedHull, c.usedHull);
}

std::vector<Vec2> regular(int n, float r) {
  std::vector<Vec2> out;
  for (int i = 0; i < n; ++i) {
    float a = 2 * 3.14159265f * float(i) / float(n);
    out.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return out;
}

// The bowtie crosses itself and its two halves cancel to a signed area of 0, so the expected 1 is
// that of its hull, the unit square. Twelve sides at radius 1 give 12 * sin(30°) / 2 = 3.
INSTANTIATE_TEST_SUITE_P(
    Outlines, Polygons,
    ::testing::Values(
        PolygonCase{"Square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1, false},
        PolygonCase{"Clockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 1, false},
        PolygonCase{"LShape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 3, false},
        PolygonCase{"RepeatedPoints", {{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, 1, false},
        PolygonCase{"TwelveSided", regular(12, 1), 3.0f, false},
        PolygonCase{"Bowtie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, 1, true},
        PolygonCase{"Flat", {{0, 0}, {1, 0}, {2, 0}}, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Triangulate, CutsEveryEarOfASimpleOutline) {
  std::vector<std::array<Vec2, 3>> tris;
  std::vector<Vec2> comb{{0, 0}, {5, 0}, {5, 2}, {4, 2}, {4, 1}, {3, 1},
                         {3, 2}, {2, 2}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  ASSERT_TRUE(triangulate(comb, tris));
  // Cutting an ear removes one corner, so 12 corners end as 10 triangles. The comb covers 8: a 5x1
  // base and three 1x1 teeth.
  EXPECT_EQ(tris.size(), comb.size() - 2);
  float sum = 0;
  for (auto& t : tris) sum += area({t[0], t[1], t[2]});
  EXPECT_NEAR(sum, area(comb), 1e-5f);
}

TEST(BuildPieces, BoxFollowsTheTransform) {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.size = {2, 1};
  // Scaled, the box is 4x2 and its offset (2, 0); the quarter turn makes it 2 wide and 4 high with
  // the offset at (0, 2). Its centre is then (10, 2), so x starts at 9 and y ends at 4.
  Pieces p = build(s, {1, 0}, Affine2::trs({10, 0}, 90, {2, 2}));
  ASSERT_EQ(p.polygons.size(), 1u);
  EXPECT_NEAR(area(p.polygons[0]), 8.0f, 1e-4f);
  float minX = 1e9f, maxY = -1e9f;
  for (Vec2 v : p.polygons[0]) {
    minX = std::min(minX, v.x);
    maxY = std::max(maxY, v.y);
  }
  EXPECT_NEAR(minX, 9.0f, 1e-4f) << "turned a quarter: 1 high becomes 2 wide";
  EXPECT_NEAR(maxY, 4.0f, 1e-4f) << "the offset turns and scales with the node";
}

TEST(BuildPieces, DegenerateShapesGiveNothing) {
  ColliderShape zeroBox;
  zeroBox.size = {0, 0};
  EXPECT_TRUE(build(zeroBox, {}, Affine2{}).empty());
  ColliderShape thin;
  // This box has ten times the area of the tiny one below, yet it is the one refused: a short side
  // is enough.
  thin.size = {1, 0.001f};
  EXPECT_TRUE(build(thin, {}, Affine2{}).empty());
  ColliderShape tiny;
  tiny.size = {0.01f, 0.01f};
  EXPECT_EQ(build(tiny, {}, Affine2{}).polygons.size(), 1u) << "1 cm boxes are kept";
  ColliderShape box;
  box.size = {1, 1};
  EXPECT_TRUE(build(box, {}, Affine2::trs({}, 0, {0, 1})).empty()) << "zero scale";
}

TEST(BuildPieces, EdgesDropPointsTooCloseTogether) {
  ColliderShape e;
  e.kind = ColliderShape::Kind::Edge;
  e.points = {{0, 0}, {0.001f, 0}, {1, 0}, {1, 1}, {1, 1}};
  Pieces p = build(e, {}, Affine2{});
  ASSERT_EQ(p.segments.size(), 2u);
  EXPECT_EQ(p.segments[0].second, (Vec2{1, 0}));
  // Dropping the second point leaves a single one, which makes no segment.
  e.points = {{0, 0}, {0.001f, 0}};
  EXPECT_TRUE(build(e, {}, Affine2{}).empty());
}

}  // namespace
}  // namespace fl::shapes
