/*
 * Checks the JSON parser through synth::json::parse alone. Good text is judged by walking the
 * returned value tree, bad text by ok being false and by fragments of the error message. A table
 * of Malformed rows drives one parameterised test, so a new bad input needs a new row and no new
 * code.
 */
#include "tools/synth/json.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using synth::json::Kind;

TEST(JsonReader, ReadsNestedValuesInDocumentOrder) {
  auto r = synth::json::parse(R"( {"b": [1, -2.5e1, true, null], "a": {"s": "x\u00e9\n"}} )");
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.value.kind, Kind::Object);
  ASSERT_EQ(r.value.members.size(), 2u);
  EXPECT_EQ(r.value.members[0].first, "b");  // not sorted
  const auto* b = r.value.find("b");
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->items.size(), 4u);
  EXPECT_EQ(b->items[0].number, 1.0);
  EXPECT_EQ(b->items[1].number, -25.0);
  EXPECT_TRUE(b->items[2].boolean);
  EXPECT_EQ(b->items[3].kind, Kind::Null);
  EXPECT_EQ(r.value.find("a")->find("s")->text, "x\xC3\xA9\n");
  EXPECT_EQ(r.value.find("missing"), nullptr);
}

TEST(JsonReader, DecodesSurrogatePairsToUtf8) {
  // The pair combines as 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, which takes four bytes in
  // UTF-8.
  auto r = synth::json::parse(R"("\ud83d\ude00")");
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.value.text, "\xF0\x9F\x98\x80");
}

struct Malformed {
  const char* text;
  const char* where;  // "line L, column C"
  const char* what;
};

class JsonMalformed : public testing::TestWithParam<Malformed> {};

TEST_P(JsonMalformed, IsRejectedWithPlaceAndReason) {
  const Malformed& m = GetParam();
  auto r = synth::json::parse(m.text);
  EXPECT_FALSE(r.ok);
  // Both checks look for substrings, so a row can give just the line where the column does not
  // matter.
  EXPECT_NE(r.error.find(m.where), std::string::npos) << r.error;
  EXPECT_NE(r.error.find(m.what), std::string::npos) << r.error;
}

// Columns count from 1 and name the character that could not be accepted: in {"a": 1,} the closing
// brace is the ninth.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonMalformed,
    testing::Values(Malformed{"", "line 1, column 1", "unexpected end"},
                    Malformed{"{\"a\": 1,}", "line 1, column 9", "member name"},
                    Malformed{"{\"a\" 1}", "line 1, column 6", "':'"},
                    Malformed{"[1 2]", "line 1, column 4", "',' or ']'"},
                    Malformed{"{\n  \"a\": 1,\n  \"a\": 2\n}", "line 3", "duplicate member \"a\""},
                    Malformed{"\"abc", "line 1", "unterminated string"},
                    Malformed{"\"a\\qb\"", "line 1", "unknown escape"},
                    Malformed{"\"\\u12g4\"", "line 1", "four hex digits"},
                    Malformed{"\"\\udc00\"", "line 1", "lone surrogate"},
                    Malformed{"\"a\tb\"", "line 1", "control character"},
                    Malformed{"012", "line 1", "leading zeros"},
                    Malformed{"1.", "line 1", "after '.'"}, Malformed{"1e+", "line 1", "exponent"},
                    Malformed{"1e999", "line 1", "out of range"},
                    Malformed{"NaN", "line 1, column 1", "unexpected character"},
                    Malformed{"tru", "line 1", "unknown word"},
                    Malformed{"{} {}", "line 1, column 4", "after the end"},
                    Malformed{"-", "line 1", "bad number"}));

TEST(JsonReader, RejectsNestingDeeperThanItsLimitWithoutCrashing) {
  // These brackets are never closed, so ok being false would prove little; the message shows that
  // the depth limit stopped the parse and not the end of the text. Sixty levels must still pass.
  std::string deep(10000, '[');
  auto r = synth::json::parse(deep);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("nesting deeper"), std::string::npos) << r.error;
  std::string fine = std::string(60, '[') + std::string(60, ']');
  EXPECT_TRUE(synth::json::parse(fine).ok);
}

}  // namespace
