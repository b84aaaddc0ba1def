/*
 * Probes line geometry and viewport rectangles. The line tests give triangulatePolyline a path and
 * a style, then ask coverCount or covered which sample points the triangles hold. The points sit
 * just inside or outside the expected outline, so width, caps and joins are checked without fixing
 * how the triangles are cut. The Letterbox tests compare rectangles with tables of window sizes,
 * to the pixel.
 */
#include "engine/render/polyline.h"

#include <gtest/gtest.h>

#include "engine/render/internal/sdl_backend.h"

namespace fl::test {
namespace {

// How many of the triangles p lies inside.
int coverCount(const std::vector<Vertex>& v, const std::vector<int>& idx, Vec2 p) {
  // Twice the signed area of a, b, c; its sign tells on which side of a-b the point c is: for (0,
  // 0), (1, 0), (0, 1) it is 1, for (0, 0), (1, 0), (0, -1) it is -1.
  auto cross = [](Vec2 a, Vec2 b, Vec2 c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  };
  int count = 0;
  for (size_t i = 0; i + 2 < idx.size(); i += 3) {
    Vec2 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
    float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
    // Only mixed signs put p outside, so winding does not matter. Zero counts as inside: a point
    // on an edge shared by two triangles counts twice, so exact counts need points away from such
    // edges.
    bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
    if (!(neg && pos)) ++count;
  }
  return count;
}

// True when p lies inside one of the triangles.
bool covered(const std::vector<Vertex>& v, const std::vector<int>& idx, Vec2 p) {
  return coverCount(v, idx, p) > 0;
}

TEST(Polyline, CoversItsWidthWithRoundCapsAndJoins) {
  std::vector<Vertex> v;
  std::vector<int> idx;
  PolylineStyle style{2, 2, {1, 0, 0, 1}, {0, 0, 1, 1}};
  triangulatePolyline({{0, 0}, {10, 0}, {10, 10}}, style, v, idx);
  // coverCount skips an incomplete last triangle, so it has to be caught here.
  ASSERT_EQ(idx.size() % 3, 0u);
  // Half the width is 1: (-0.7, 0.7) is 0.99 from the start, inside the round cap; (-0.9, 0.9) is
  // 1.27 away, where only a square cap would reach.
  struct Case {
    Vec2 p;
    bool inside;
    const char* what;
  } cases[] = {
      {{5, 0.9f}, true, "within half the width"},   {{5, 1.1f}, false, "beyond half the width"},
      {{-0.7f, 0.7f}, true, "round start cap"},     {{-0.9f, 0.9f}, false, "cap is not square"},
      {{10.7f, -0.7f}, true, "round join outside"}, {{10.9f, -0.9f}, false, "join is round"},
      {{10, 10.9f}, true, "round end cap"},         {{5, 5}, false, "inside the bend"},
  };
  for (auto& c : cases) EXPECT_EQ(covered(v, idx, c.p), c.inside) << c.what;
}

TEST(Polyline, AJoinCoversOnlyWhatTheSegmentsLeaveOpen) {
  // Translucent lines blend once wherever a pixel is covered once: only the inside of a bend,
  // where the two segments overlap, is drawn twice.
  std::vector<Vertex> v;
  std::vector<int> idx;
  PolylineStyle style{2, 2, {1, 0, 0, 0.5f}, {1, 0, 0, 0.5f}};
  triangulatePolyline({{0, 0}, {10, 0}, {10, 10}}, style, v, idx);
  // (9.5, 0.5) is in the first band (y -1 to 1, x up to 10) and in the second (x 9 to 11, y from
  // 0), hence 2.
  struct Case {
    Vec2 p;
    int times;
    const char* what;
  } cases[] = {
      {{10.5f, -0.5f}, 1, "the outer corner of the bend"},
      {{9.5f, -0.5f}, 1, "the first segment next to the bend"},
      {{10.5f, 0.5f}, 1, "the second segment next to the bend"},
      {{9.5f, 0.5f}, 2, "inside the bend, where the segments overlap"},
      {{5, 0.5f}, 1, "along a segment"},
  };
  for (auto& c : cases) EXPECT_EQ(coverCount(v, idx, c.p), c.times) << c.what;
}

TEST(Polyline, WidthAndColourFollowTheLength) {
  std::vector<Vertex> v;
  std::vector<int> idx;
  PolylineStyle style{4, 0, {1, 0, 0, 1}, {0, 0, 1, 1}};
  // The length is 40, so at x = 10 the width has gone from 4 to 3, 1.5 to each side; at x = 39 it
  // is 0.1.
  triangulatePolyline({{0, 0}, {10, 0}, {40, 0}}, style, v, idx);
  EXPECT_TRUE(covered(v, idx, {10, 1.4f})) << "a quarter along: width 3";
  EXPECT_FALSE(covered(v, idx, {10, 1.6f}));
  EXPECT_FALSE(covered(v, idx, {39, 0.2f})) << "narrows to nothing at the end";
  // Without this count the loop would pass even if no vertex matched.
  int atQuarter = 0;
  for (const Vertex& x : v)
    if (std::fabs(x.position.x - 10) < 1e-4 && std::fabs(x.position.y) < 1.5f + 1e-4) {
      ++atQuarter;
      EXPECT_NEAR(x.color.r, 0.75f, 1e-5);
      EXPECT_NEAR(x.color.b, 0.25f, 1e-5);
    }
  EXPECT_GE(atQuarter, 2) << "the corners of both segments at the second point";
}

TEST(Polyline, DegenerateInputs) {
  PolylineStyle style{2, 2, {}, {}};
  struct Case {
    const char* what;
    std::vector<Vec2> points;
    bool drawsSomething;
  } cases[] = {
      {"no points", {}, false},
      {"one point", {{1, 1}}, false},
      {"all the same point: a dot", {{1, 1}, {1, 1}, {1, 1}}, true},
      {"repeated points inside", {{0, 0}, {0, 0}, {5, 0}, {5, 0}}, true},
      {"not a number", {{0, 0}, {std::nanf(""), 0}}, false},
      {"infinite", {{0, 0}, {INFINITY, 0}}, false},
  };
  for (auto& c : cases) {
    std::vector<Vertex> v;
    std::vector<int> idx;
    triangulatePolyline(c.points, style, v, idx);
    EXPECT_EQ(!idx.empty(), c.drawsSomething) << c.what;
    for (int i : idx) ASSERT_LT(static_cast<size_t>(i), v.size()) << c.what;
  }
  std::vector<Vertex> v;
  std::vector<int> idx;
  triangulatePolyline({{1, 1}, {1, 1}}, style, v, idx);
  EXPECT_TRUE(covered(v, idx, {1.9f, 1}));
}

TEST(Letterbox, KeepsThePortraitAspectCentred) {
  // 1000x960 is limited by its height: 960 * 1080 / 1920 = 540 wide, (1000 - 540) / 2 = 230 beside
  // it. Fractions are dropped: for 1920x1080, 607.5 becomes 607.
  struct Case {
    int w, h;
    detail::ViewportRect want;
  } cases[] = {
      {1080, 1920, {0, 0, 1080, 1920}},   // exact
      {540, 960, {0, 0, 540, 960}},       // same aspect, smaller
      {1000, 960, {230, 0, 540, 960}},    // wide: bars left and right
      {540, 1200, {0, 120, 540, 960}},    // tall: bars top and bottom
      {1920, 1080, {656, 0, 607, 1080}},  // landscape
      {0, 100, {0, 0, 0, 0}},             // no output
  };
  for (auto& c : cases) {
    auto r = detail::letterbox(c.w, c.h, 1080, 1920);
    EXPECT_EQ(r.x, c.want.x) << c.w << "x" << c.h;
    EXPECT_EQ(r.y, c.want.y) << c.w << "x" << c.h;
    EXPECT_EQ(r.w, c.want.w) << c.w << "x" << c.h;
    EXPECT_EQ(r.h, c.want.h) << c.w << "x" << c.h;
  }
}

TEST(Letterbox, APortraitGameFillsEveryPhoneShapeAndBarsOnlyBeyondThem) {
  // Shapes from 9:21 to 3:4 are filled. 900x2520 keeps 900 * 21 / 9 = 2100 rows, 1920x1080 keeps
  // 1080 * 3 / 4 = 810 columns.
  struct {
    int w, h;
    detail::ViewportRect want;
  } cases[] = {
      {1080, 1920, {0, 0, 1080, 1920}},   // the design
      {1080, 2520, {0, 0, 1080, 2520}},   // 9:21, the tallest phone
      {1536, 2048, {0, 0, 1536, 2048}},   // 3:4, a tablet
      {1080, 2340, {0, 0, 1080, 2340}},   // 19.5:9
      {900, 2520, {0, 210, 900, 2100}},   // taller than 9:21: bars top and bottom
      {1920, 1080, {555, 0, 810, 1080}},  // landscape: 3:4 between bars
      {0, 100, {0, 0, 0, 0}},             // no output
  };
  for (auto& c : cases) {
    auto r = detail::portraitView(c.w, c.h);
    EXPECT_EQ(r.x, c.want.x) << c.w << "x" << c.h;
    EXPECT_EQ(r.y, c.want.y) << c.w << "x" << c.h;
    EXPECT_EQ(r.w, c.want.w) << c.w << "x" << c.h;
    EXPECT_EQ(r.h, c.want.h) << c.w << "x" << c.h;
  }
}

}  // namespace
}  // namespace fl::test
