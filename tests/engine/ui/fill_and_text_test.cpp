/*
 * Checks the triangles that fillShape builds for a partly filled image, the UTF-8 decoder, and the
 * way Text splits its string into lines. The fill tests need no world: they measure the returned
 * points and index triples with two small geometry helpers, so the order and winding of the
 * triangles do not matter. The text tests put a real node under the fixture's canvas, because the
 * width of its box decides where lines break.
 */
#include <gtest/gtest.h>

#include "engine/core/dump_info.h"
#include "engine/ui/image_fill.h"
#include "engine/ui/text.h"
#include "engine/ui/utf8.h"
#include "ui_fixture.h"

namespace fl::test {
namespace {

// Adds half the absolute cross product of two edges for each index triple, so winding does not
// matter and an empty shape gives 0. Overlapping triangles count twice and show up as too large an
// area.
float area(const FillShape& s) {
  float a = 0;
  for (size_t i = 0; i + 2 < s.indices.size(); i += 3) {
    Vec2 p = s.points[s.indices[i]], q = s.points[s.indices[i + 1]], r = s.points[s.indices[i + 2]];
    a += std::fabs((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x)) / 2;
  }
  return a;
}

bool inside(const FillShape& s, Vec2 pt) {
  for (size_t i = 0; i + 2 < s.indices.size(); i += 3) {
    Vec2 a = s.points[s.indices[i]], b = s.points[s.indices[i + 1]], c = s.points[s.indices[i + 2]];
    auto cr = [](Vec2 o, Vec2 u, Vec2 v) {
      return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x);
    };
    float d1 = cr(a, b, pt), d2 = cr(b, c, pt), d3 = cr(c, a, pt);
    // Mixed signs mean the point is on different sides of the edges, so outside this triangle. A
    // zero counts as neither sign: a point on an edge is inside, and both windings work.
    if (!((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0))) return true;
  }
  return false;
}

TEST(ImageFill, CoversTheFilledShareOfTheImage) {
  // Radial area equals the amount only at multiples of an eighth; 0.3 would cover about 0.291 of
  // the square and fail. The amounts 1.5 and -1 check the clamping to a full and an empty image.
  for (FillMethod m : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial360})
    for (int origin = 0; origin < 4; ++origin)
      // Radial fills go by angle: each eighth of a turn is an eighth of the square.
      for (float amount : {0.f, 0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.875f, 1.f, 1.5f, -1.f})
        EXPECT_NEAR(area(fillShape(m, origin, amount, origin % 2 == 0)),
                    std::clamp(amount, 0.f, 1.f), 1e-4)
            << static_cast<int>(m) << " origin " << origin << " amount " << amount;
}

TEST(ImageFill, FillsStartFromTheirOriginAndSweepTheirWay) {
  struct Case {
    const char* what;
    FillMethod method;
    int origin;
    float amount;
    bool clockwise;
    // Points in the unit square with y upwards: `in` must be covered, `out` must not. A fill of
    // 0.3 from the right covers x from 0.7 to 1, so 0.8 is in and 0.6 is out. Three quarters
    // clockwise from the bottom leave just the lower right quarter empty.
    Vec2 in, out;
  } cases[] = {
      {"horizontal from the left",
       FillMethod::Horizontal,
       0,
       0.3f,
       true,
       {0.2f, 0.5f},
       {0.4f, 0.5f}},
      {"horizontal from the right",
       FillMethod::Horizontal,
       1,
       0.3f,
       true,
       {0.8f, 0.5f},
       {0.6f, 0.5f}},
      {"vertical from the bottom", FillMethod::Vertical, 0, 0.3f, true, {0.5f, 0.2f}, {0.5f, 0.4f}},
      {"vertical from the top", FillMethod::Vertical, 1, 0.3f, true, {0.5f, 0.8f}, {0.5f, 0.6f}},
      // From six o'clock, clockwise on screen passes nine o'clock first.
      {"radial bottom clockwise",
       FillMethod::Radial360,
       0,
       0.25f,
       true,
       {0.2f, 0.3f},
       {0.8f, 0.3f}},
      {"radial bottom anticlockwise",
       FillMethod::Radial360,
       0,
       0.25f,
       false,
       {0.8f, 0.3f},
       {0.2f, 0.3f}},
      {"radial top clockwise", FillMethod::Radial360, 2, 0.25f, true, {0.8f, 0.7f}, {0.2f, 0.7f}},
      {"radial three quarters", FillMethod::Radial360, 0, 0.75f, true, {0.8f, 0.8f}, {0.8f, 0.2f}},
      {"bad origin counts as 0", FillMethod::Radial360, 9, 0.25f, true, {0.2f, 0.3f}, {0.8f, 0.3f}},
  };
  for (auto& c : cases) {
    FillShape s = fillShape(c.method, c.origin, c.amount, c.clockwise);
    EXPECT_TRUE(inside(s, c.in)) << c.what;
    EXPECT_FALSE(inside(s, c.out)) << c.what;
  }
}

TEST(Utf8, DecodesAndReplacesMalformedSequences) {
  const char32_t R = utf8::kReplacement;
  // A malformed sequence gives one replacement however many bytes it has, and a valid letter after
  // it is kept. The literals are split before "a" and "b" because these are hex digits and would
  // otherwise become part of the escape.
  struct Case {
    const char* what;
    std::string in;
    std::u32string want;
  } cases[] = {
      {"ascii", "Hi", U"Hi"},
      {"chinese", "\xe4\xb8\xad\xe6\x96\x87", U"\u4e2d\u6587"},
      {"four bytes", "\xf0\x9f\x98\x80", U"\U0001F600"},
      {"stray continuation",
       "a\x80"
       "b",
       {U'a', R, U'b'}},
      {"cut sequence",
       "\xe4\xb8"
       "a",
       {R, U'a'}},
      {"cut at the end", "a\xe4", {U'a', R}},
      {"overlong", "\xc0\xaf", {R}},
      {"surrogate", "\xed\xa0\x80", {R}},
      {"above the range", "\xf4\x90\x80\x80", {R}},
      {"invalid lead",
       "\xff"
       "a",
       {R, U'a'}},
  };
  for (auto& c : cases) EXPECT_EQ(utf8::decode(c.in), c.want) << c.what;
}

class Texts : public UiFixture {
 protected:
  // The width of `size` is the limit that wrapping works against.
  Text* text(const char* s, Vec2 size, int fontSize = 40) {
    auto* t = box("T", {0, 0}, size)->addComponent<Text>();
    t->setText(s);
    t->setFontSize(fontSize);
    return t;
  }
};

TEST_F(Texts, WrapsAtSpacesForEnglishAndBetweenLettersForChinese) {
  auto* en = text("hello big world", {200, 100});
  auto lines = en->lines(1);
  ASSERT_GE(lines.size(), 2u);
  // Compares five letters only, so a space or another word left on the first line does not fail
  // the test.
  EXPECT_EQ(lines[0].substr(0, 5), U"hello") << "breaks at a space";
  EXPECT_LE(en->preferredWidth(1), 200);
  // Two letters of three bytes each, repeated three times. At size 40 they need 240 units; three
  // take 120, and a fourth would pass 130.
  auto* zh =
      text("\xe4\xb8\xad\xe6\x96\x87\xe4\xb8\xad\xe6\x96\x87\xe4\xb8\xad\xe6\x96\x87", {130, 100});
  auto zl = zh->lines(1);
  EXPECT_GE(zl.size(), 2u) << "six 40-unit letters do not fit 130";
  EXPECT_LE(zh->preferredWidth(1), 130);
  auto* nl = text("a\nb", {1000, 100});
  EXPECT_EQ(nl->lines(1), (std::vector<std::u32string>{U"a", U"b"}));
  nl->setWrap(false);
  nl->setText("a very long line that would wrap");
  EXPECT_EQ(nl->lines(1).size(), 1u);
  DumpInfo info;
  nl->describe(info);
  EXPECT_EQ(info.text, "a very long line that would wrap");
}

TEST_F(Texts, SceneNamesOfAlignments) {
  // Starts unset, so each successful lookup has to write it before the comparison.
  Text::Alignment a;
  EXPECT_TRUE(Text::alignmentFromName("MiddleCenter", a));
  EXPECT_EQ(a, Text::Alignment::MiddleCenter);
  EXPECT_TRUE(Text::alignmentFromName("LowerRight", a));
  EXPECT_EQ(a, Text::Alignment::LowerRight);
  EXPECT_FALSE(Text::alignmentFromName("Centre", a));
}

}  // namespace
}  // namespace fl::test
