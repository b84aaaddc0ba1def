/*
 * Checks parseJson, which parses text from outside, refuses nesting past a fixed depth and gives a
 * reason when it fails. Failure shows as a discarded value plus a message, not as an exception.
 * Accepted text must give the same value as the library's own parser, for both the ordered and the
 * sorted document type.
 */
#include "engine/core/json_text.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace fl {
namespace {

// nested(2) gives "[[1]]". The number in the middle adds no level, so nested(kJsonDepthLimit) sits
// exactly on the limit.
std::string nested(int depth, const char* open = "[", const char* close = "]") {
  std::string s;
  for (int i = 0; i < depth; ++i) s += open;
  s += "1";
  for (int i = 0; i < depth; ++i) s += close;
  return s;
}

// nestedObjects(2) gives {"k":{"k":1}}, one level for each object.
std::string nestedObjects(int depth) {
  std::string s;
  for (int i = 0; i < depth; ++i) s += "{\"k\":";
  s += "1";
  for (int i = 0; i < depth; ++i) s += "}";
  return s;
}

TEST(OutsideJson, NestingUpToTheLimitParsesAndBeyondIsRefusedWithTheReason) {
  struct Case {
    const char* what;
    std::string text;
    bool parses;
  } cases[] = {
      {"arrays at the limit", nested(kJsonDepthLimit), true},
      {"arrays one deeper", nested(kJsonDepthLimit + 1), false},
      {"objects at the limit", nestedObjects(kJsonDepthLimit), true},
      {"objects one deeper", nestedObjects(kJsonDepthLimit + 1), false},
      {"60000 levels", nested(60000), false},
      {"deep under an unrelated key", "{\"a\": 1, \"deep\": " + nested(60000) + "}", false},
      {"unclosed deep", std::string(100000, '['), false},
      {"brackets inside strings do not count", "[\"" + std::string(500, '[') + "\"]", true},
  };
  // The unclosed text is malformed as well as too deep, yet the expected reason is the depth.
  for (auto& c : cases) {
    std::string problem;
    auto doc = parseJson<nlohmann::ordered_json>(c.text, &problem);
    EXPECT_EQ(!doc.is_discarded(), c.parses) << c.what;
    if (!c.parses) {
      EXPECT_EQ(problem, "nested deeper than 64 levels") << c.what;
    }
  }
}

TEST(OutsideJson, GivesTheSameValueAsThePlainParser) {
  const char* texts[] = {
      R"({"b": 1, "a": [true, false, null, -3, 18446744073709551615, 2.5e3, "x\"y"], "c": {}})",
      R"({"dup": 1, "other": 2, "dup": [3]})",
      R"([[], {}, [[{"z": {"y": "\u00e9"}}]]])",
      R"("text")",
      "  42  ",
  };
  for (const char* t : texts) {
    auto ordered = parseJson<nlohmann::ordered_json>(t);
    EXPECT_EQ(ordered, nlohmann::ordered_json::parse(t)) << t;
    // Comparing the written-out text makes the order of the keys count as well as their values,
    // including for the repeated key.
    EXPECT_EQ(ordered.dump(), nlohmann::ordered_json::parse(t).dump()) << "key order: " << t;
    EXPECT_EQ(parseJson<nlohmann::json>(t), nlohmann::json::parse(t)) << t;
  }
}

// Covers empty and cut-off text, wrong punctuation, anything left over after a complete value and
// a byte that is not valid UTF-8. All share one message, distinct from the one for depth.
TEST(OutsideJson, MalformedTextIsNotValidJson) {
  for (const char* t : {"", "{", "[1,]", "{\"a\" 1}", "tru", "[1] x", "\"\xff\"", "{\"a\":1}}"}) {
    std::string problem;
    EXPECT_TRUE(parseJson<nlohmann::json>(t, &problem).is_discarded()) << t;
    EXPECT_EQ(problem, "not valid JSON") << t;
  }
}

}  // namespace
}  // namespace fl
