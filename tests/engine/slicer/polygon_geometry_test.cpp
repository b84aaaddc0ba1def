// The polygon library: splitting along a segment, ear clipping, area and centre.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/slicer/ear_clipping.h"
#include "engine/slicer/polygon_math.h"
#include "engine/slicer/polygon_split.h"
#include "slicer_fixture.h"
#include "tests/support/case_name.h"

namespace fl::test {
namespace {

using polygon::Outline;

// The outlines here run counter-clockwise, which makes their signed areas positive; clockwise
// cases are made with reversed().
const Outline kSquare{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};  // area 4
// An L: a 3 x 1 foot and a 1 x 2 upright on its left end (area 5).
const Outline kL{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
// A U: 3 x 3 with a 1 x 2 notch from the top in the middle (area 7).
const Outline kU{{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};

// Works on its own copy: same shape, opposite winding, so the signed area changes sign.
Outline reversed(Outline o) {
  std::reverse(o.begin(), o.end());
  return o;
}

// Sorting frees the tests from the order in which pieces come out. The sign is kept, so a
// clockwise piece would show up as a negative area.
std::vector<float> sortedAreas(const std::vector<Outline>& pieces) {
  std::vector<float> out;
  for (auto& p : pieces) out.push_back(polygon::signedArea(p));
  std::sort(out.begin(), out.end());
  return out;
}

struct SplitCase {
  const char* what;
  Outline outline;
  // The ends of the cutting segment. It is not extended to a line, so where it starts and stops
  // matters.
  Vec2 a, b;
  std::vector<float> areas;  // sorted; empty when nothing is cut
};

class Split : public ::testing::TestWithParam<SplitCase> {};

TEST_P(Split, CutsEveryChordTheSegmentSpansIntoCounterClockwisePieces) {
  const SplitCase& c = GetParam();
  polygon::SplitResult r = polygon::split(c.outline, c.a, c.b);
  // The yes-or-no query has to agree with the real split in every case, including those where
  // nothing is cut.
  EXPECT_EQ(polygon::crosses(c.outline, c.a, c.b), !c.areas.empty());
  std::vector<float> got = sortedAreas(r.pieces);
  ASSERT_EQ(got.size(), c.areas.size());
  for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.areas[i], 1e-4f) << i;
  for (const Outline& p : r.pieces) {
    EXPECT_GT(polygon::signedArea(p), 0) << "counter-clockwise";
    EXPECT_GE(p.size(), 3u);
  }
}

// A chord is cut only if the segment spans it from side to side, so ends inside the outline cut
// nothing. The L shows both sides of this: the line x + y = 2.5 takes 1 off the upright and 1 off
// the foot, leaving 3; stopped at (1.25, 1.25) it has passed the upright but not reached the foot,
// so the areas are 1 and 4. The small corner has legs of 0.1, hence 0.1 x 0.1 / 2 = 0.005, while
// the grazing cut, with legs of a millionth, counts as no cut.
INSTANTIATE_TEST_SUITE_P(
    Cases, Split,
    ::testing::Values(
        SplitCase{"square through the middle", kSquare, {0, -2}, {0, 2}, {2, 2}},
        SplitCase{"square, segment drawn the other way", kSquare, {0, 2}, {0, -2}, {2, 2}},
        SplitCase{"clockwise square", reversed(kSquare), {-2, 0.5f}, {2, 0.5f}, {1, 3}},
        SplitCase{"diagonal through two corners", kSquare, {-2, -2}, {2, 2}, {2, 2}},
        SplitCase{"through one corner", kSquare, {-3, 2}, {3, -1}, {1, 3}},
        SplitCase{"segment ending inside", kSquare, {0, -2}, {0, 0.5f}, {}},
        SplitCase{"segment starting inside", kSquare, {0, 0.5f}, {0, 2}, {}},
        SplitCase{"segment wholly inside", kSquare, {-0.5f, 0}, {0.5f, 0}, {}},
        SplitCase{"segment missing", kSquare, {2, -2}, {2, 2}, {}},
        SplitCase{"line missing, segment short of it", kSquare, {-3, 0}, {-2, 0}, {}},
        SplitCase{"along an edge", kSquare, {-2, 1}, {2, 1}, {}},
        SplitCase{"touching one corner only", kSquare, {0, 2}, {2, 0}, {}},
        SplitCase{
            "grazing a corner by a millionth", kSquare, {0.9f, 1.099999f}, {1.1f, 0.899999f}, {}},
        SplitCase{"a small corner off", kSquare, {0.7f, 1.2f}, {1.2f, 0.7f}, {0.005f, 3.995f}},
        SplitCase{"L crossed through both arms", kL, {-1, 3.5f}, {3, -0.5f}, {1, 1, 3}},
        SplitCase{"L, segment ends in the notch", kL, {-1, 3.5f}, {1.25f, 1.25f}, {1, 4}},
        SplitCase{"L, one arm across", kL, {0.5f, -1}, {0.5f, 4}, {1.5f, 3.5f}},
        SplitCase{"U across both prongs", kU, {-1, 2}, {4, 2}, {1, 1, 5}},
        SplitCase{"U across the foot", kU, {-1, 0.5f}, {4, 0.5f}, {1.5f, 5.5f}},
        SplitCase{"U along the notch floor", kU, {-1, 1}, {4, 1}, {2, 2, 3}}),
    test::caseName);

TEST(SplitPieces, SquareHalvesAreTheTwoRectangles) {
  polygon::SplitResult r = polygon::split(kSquare, {0, -5}, {0, 5});
  ASSERT_EQ(r.pieces.size(), 2u);
  Outline left{{-1, -1}, {0, -1}, {0, 1}, {-1, 1}}, right{{0, -1}, {1, -1}, {1, 1}, {0, 1}};
  // Either half may come first, so the centre's side tells which is which.
  bool leftFirst = polygon::centroid(r.pieces[0]).x < 0;
  EXPECT_TRUE(sameOutline(r.pieces[leftFirst ? 0 : 1], left));
  EXPECT_TRUE(sameOutline(r.pieces[leftFirst ? 1 : 0], right));
}

// The cut meets the outline exactly at two existing corners. They have to be reused and not
// doubled, or the pieces would have more than three points.
TEST(SplitPieces, DiagonalGivesTrianglesWithoutExtraPoints) {
  polygon::SplitResult r = polygon::split(kSquare, {-2, -2}, {2, 2});
  ASSERT_EQ(r.pieces.size(), 2u);
  EXPECT_TRUE(sameOutline(r.pieces[0], {{-1, -1}, {1, -1}, {1, 1}}) ||
              sameOutline(r.pieces[0], {{-1, -1}, {1, 1}, {-1, 1}}));
  EXPECT_EQ(r.pieces[1].size(), 3u);
}

TEST(SplitPieces, SliversBelowTheDropAreaAreDroppedAndAloneCutNothing) {
  // The corner piece has 0.005 square units.
  polygon::SplitResult kept = polygon::split(kSquare, {0.7f, 1.2f}, {1.2f, 0.7f}, 0.001f);
  EXPECT_EQ(kept.pieces.size(), 2u);
  // With the limit at 0.01 the corner of 0.005 goes, and the remaining 3.995 is not returned
  // either: a single piece left over counts as no cut.
  polygon::SplitResult dropped = polygon::split(kSquare, {0.7f, 1.2f}, {1.2f, 0.7f}, 0.01f);
  EXPECT_TRUE(dropped.pieces.empty());
  EXPECT_EQ(dropped.dropped, 1);
  // Of the L's three pieces (1, 1 and 3) the two small ones go: one piece left, nothing cut.
  polygon::SplitResult one = polygon::split(kL, {-1, 3.5f}, {3, -0.5f}, 1.5f);
  EXPECT_TRUE(one.pieces.empty());
  EXPECT_EQ(one.dropped, 2);
}

// Covers an empty outline, one with two points and one whose three points lie on a line; none of
// them encloses an area.
TEST(SplitPieces, DegenerateOutlinesCutNothing) {
  EXPECT_TRUE(polygon::split({}, {0, -1}, {0, 1}).pieces.empty());
  EXPECT_TRUE(polygon::split({{0, 0}, {1, 0}}, {0.5f, -1}, {0.5f, 1}).pieces.empty());
  EXPECT_TRUE(polygon::split({{0, 0}, {1, 0}, {2, 0}}, {0.5f, -1}, {0.5f, 1}).pieces.empty());
  EXPECT_TRUE(polygon::split(kSquare, {0, 0}, {0, 0}).pieces.empty()) << "zero-length segment";
}

TEST(SplitPieces, CircleOutlineHalvesKeepTheArea) {
  Outline circle = polygon::circle({5, 5}, 1, 24);
  // Off centre on purpose: the halves differ in size, so only their sum is compared with the
  // whole.
  polygon::SplitResult r = polygon::split(circle, {3, 5.3f}, {7, 5.3f});
  ASSERT_EQ(r.pieces.size(), 2u);
  float sum = polygon::signedArea(r.pieces[0]) + polygon::signedArea(r.pieces[1]);
  EXPECT_NEAR(sum, polygon::signedArea(circle), 1e-4f);
}

TEST(PolygonMath, AreaCentroidAndContainment) {
  EXPECT_FLOAT_EQ(polygon::signedArea(kSquare), 4);
  EXPECT_FLOAT_EQ(polygon::signedArea(reversed(kSquare)), -4);
  EXPECT_FLOAT_EQ(polygon::signedArea(kL), 5);
  Vec2 c = polygon::centroid(kL);  // foot 3 at (1.5, 0.5), upright 2 at (0.5, 2)
  EXPECT_NEAR(c.x, (3 * 1.5f + 2 * 0.5f) / 5, 1e-5f);
  EXPECT_NEAR(c.y, (3 * 0.5f + 2 * 2.0f) / 5, 1e-5f);
  // Products of coordinates near 10,000 reach 1e8, where neighbouring floats are 8 apart, more
  // than the square's whole area of 4. A centre summed from raw coordinates would drift well past
  // the tolerance.
  Vec2 far =
      polygon::centroid(polygon::transformed(kSquare, Affine2::trs({1e4f, 1e4f}, 0, {1, 1})));
  EXPECT_NEAR(far.x, 1e4f, 1e-2f);
  EXPECT_TRUE(polygon::contains(kU, {0.5f, 2}));
  EXPECT_FALSE(polygon::contains(kU, {1.5f, 2})) << "inside the notch";
  // A regular 24-gon in a unit circle is 24 triangles of sin(15 degrees) / 2, about 3.106 in all
  // and thus a little under pi.
  EXPECT_NEAR(polygon::signedArea(polygon::circle({}, 1, 24)), 12 * std::sin(2 * 3.14159265f / 24),
              1e-5f);
}

// Mirroring alone would turn the area of 5 into -5, so the transform has to put the point order
// right again.
TEST(PolygonMath, MirroringKeepsTheWinding) {
  Outline m = polygon::transformed(kL, Affine2::trs({}, 0, {-1, 1}));
  EXPECT_FLOAT_EQ(polygon::signedArea(m), 5);
}

TEST(PolygonMath, SimplifiedDropsRepeatsAndStraightPoints) {
  // Holds a doubled first point, a closing copy of it and a midpoint on each side; only the four
  // corners may survive.
  Outline messy{{0, 0}, {0, 0}, {1, 0}, {2, 0}, {2, 2}, {1, 2}, {0, 2}, {0, 1}, {0, 0}};
  EXPECT_TRUE(sameOutline(polygon::simplified(messy, 1e-4f), {{0, 0}, {2, 0}, {2, 2}, {0, 2}}));
}

struct TriangulateCase {
  const char* what;
  Outline outline;
  size_t triangles;
};

class Triangulate : public ::testing::TestWithParam<TriangulateCase> {};

TEST_P(Triangulate, CoversTheAreaWithCounterClockwiseTriangles) {
  // The indices come in threes and point into the outline as it was passed in, clockwise or not.
  const TriangulateCase& c = GetParam();
  std::vector<int> idx;
  ASSERT_TRUE(polygon::triangulate(c.outline, idx));
  ASSERT_EQ(idx.size(), 3 * c.triangles);
  float sum = 0;
  for (size_t i = 0; i < idx.size(); i += 3) {
    Outline t{c.outline[size_t(idx[i])], c.outline[size_t(idx[i + 1])],
              c.outline[size_t(idx[i + 2])]};
    float a = polygon::signedArea(t);
    EXPECT_GT(a, 0) << "triangle " << i / 3;
    // Every triangle lies inside the outline (its centre does).
    EXPECT_TRUE(polygon::contains(c.outline, polygon::centroid(t))) << "triangle " << i / 3;
    sum += a;
  }
  // A gap would make the sum too small and an overlap too large. The outline's area is taken
  // without sign because the triangles are counter-clockwise even when the outline is not.
  EXPECT_NEAR(sum, std::fabs(polygon::signedArea(c.outline)), 1e-4f);
}

// A simple outline of n points gives n - 2 triangles: 6 points give 4 for the L, 24 give 22 for
// the circle. The square with a point on an edge gives 3, so that point is kept as a vertex.
INSTANTIATE_TEST_SUITE_P(
    Cases, Triangulate,
    ::testing::Values(TriangulateCase{"square", kSquare, 2},
                      TriangulateCase{"clockwise square", reversed(kSquare), 2},
                      TriangulateCase{"L", kL, 4}, TriangulateCase{"U", kU, 6},
                      TriangulateCase{"circle", polygon::circle({}, 1, 24), 22},
                      TriangulateCase{"square with a point on an edge",
                                      {{-1, -1}, {0, -1}, {1, -1}, {1, 1}, {-1, 1}},
                                      3}),
    test::caseName);

TEST(TriangulateRefuses, TooFewPointsOrNoArea) {
  // Filled beforehand, to show that a refusal empties the list and leaves no old indices behind.
  std::vector<int> idx{1, 2, 3};
  EXPECT_FALSE(polygon::triangulate({{0, 0}, {1, 0}}, idx));
  EXPECT_TRUE(idx.empty());
  EXPECT_FALSE(polygon::triangulate({{0, 0}, {1, 0}, {2, 0}}, idx));
}

TEST(PolygonClip, KeepsThePartInsideTheBox) {
  struct Case {
    const char* what;
    Outline outline;
    float area;
  } cases[] = {
      {"inside", kSquare, 4},
      {"right half out", {{0, -1}, {4, -1}, {4, 1}, {0, 1}}, 2},
      {"covering the box", {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}}, 4},
      {"wholly outside", {{3, 3}, {4, 3}, {4, 4}}, 0},
      {"clockwise, a corner in", reversed({{0, 0}, {3, 0}, {3, 3}, {0, 3}}), -1},
      {"L leaving and re-entering keeps its inside area",
       {{-2, -1}, {2, -1}, {2, 0}, {-0.5f, 0}, {-0.5f, 3}, {-2, 3}},
       2.5f},
  };
  // The box measures 2 x 2, so nothing can keep more than 4. Clipping preserves the winding, hence
  // -1 for the clockwise square. The L keeps the lower half of the box (2) and a strip 0.5 wide
  // above it (0.5).
  for (const auto& c : cases) {
    Outline in = polygon::clippedToBox(c.outline, {-1, -1}, {1, 1});
    EXPECT_NEAR(polygon::signedArea(in), c.area, 1e-4f) << c.what;
    for (Vec2 p : in) {
      EXPECT_GE(p.x, -1 - 1e-5f) << c.what;
      EXPECT_LE(p.x, 1 + 1e-5f) << c.what;
      EXPECT_GE(p.y, -1 - 1e-5f) << c.what;
      EXPECT_LE(p.y, 1 + 1e-5f) << c.what;
    }
    // Nothing inside has to mean no points at all, not a flat outline squashed onto the box's
    // edge.
    if (c.area == 0) {
      EXPECT_TRUE(in.empty()) << c.what;
    }
  }
}

}  // namespace
}  // namespace fl::test
