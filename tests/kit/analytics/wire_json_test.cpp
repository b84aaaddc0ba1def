// The analytics wire form: order, no white space, reals with a point, \uXXXX escapes.
#include "kit/analytics/wire_json.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace kit {
namespace {

using Json = nlohmann::ordered_json;

TEST(WireJson, ValuesAreWrittenInTheirWireForm) {
  struct Case {
    Json value;
    const char* wire;
  };
  // Whole reals keep a point ("375.0", "1.0e+20"), negative zero keeps its sign and NaN becomes
  // null. The long integers would lose digits if they passed through a double. Control characters
  // and DEL are escaped, but the slash is not. Broken UTF-8 becomes U+FFFD instead of failing: a
  // cut-off two-byte piece gives two of them, an encoded surrogate of three bytes just one.
  const Case cases[] = {
      {Json::parse(R"({"z": 1, "a": [true, null, "x"], "m": {"k": -2}})"),
       R"({"z":1,"a":[true,null,"x"],"m":{"k":-2}})"},
      {Json(375.0), "375.0"},
      {Json(0.8), "0.8"},
      {Json(-0.0), "-0.0"},
      {Json(1e20), "1.0e+20"},
      {Json(2.5e-7), "2.5e-07"},
      {Json(std::nan("")), "null"},
      {Json(int64_t{-9007199254740993}), "-9007199254740993"},
      {Json(uint64_t{18446744073709551615u}), "18446744073709551615"},
      {Json("中文"), R"("\u4E2D\u6587")"},
      {Json("tab\there\nq\"b\\/"), R"("tab\u0009here\u000Aq\"b\\/")"},
      {Json(std::string("\x7f~ ", 3)), R"("\u007F~ ")"},
      {Json("😀"), R"("\uD83D\uDE00")"},
      {Json(std::string("bad\xff\xc3", 5)), R"("bad\uFFFD\uFFFD")"},
      {Json(std::string("\xe4\xb8", 2)), R"("\uFFFD\uFFFD")"},
      {Json(std::string("\xc0\xaf", 2)), R"("\uFFFD\uFFFD")"},
      {Json(std::string("\xed\xa0\x80", 3)), R"("\uFFFD")"},
      {Json::object(), "{}"},
      {Json::array(), "[]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wire);
    EXPECT_EQ(toWireJson(c.value), c.wire);
  }
}

TEST(WireJson, KeysAreEscapedToo) {
  Json v;
  v["名"] = "v";
  EXPECT_EQ(toWireJson(v), R"({"\u540D":"v"})");
}

// Escapes and number forms must survive a standard parser. nlohmann compares 2 and 2.0 as equal,
// so the point itself is checked by the table above, not here.
TEST(WireJson, OutputParsesBackToTheSameValue) {
  Json v = Json::parse(R"({"s": "中 é 😀 \u0001", "r": 1.5, "w": 2.0, "list": [1, 2.25, "x"]})");
  Json back = Json::parse(toWireJson(v));
  EXPECT_EQ(back, v);
}

}  // namespace
}  // namespace kit
