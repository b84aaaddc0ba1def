// Configuration accessors: text forms, typed reads, defaults and the missing-key line.
#include <gtest/gtest.h>

#include "kit_fixture.h"

namespace kit::test {
namespace {

using Json = nlohmann::ordered_json;

class ConfigAccessors : public KitTest {
 protected:
  // Installs the configuration directly, without a file or a kit start, and anew for each test.
  // Several values are edge cases: blanks around "TRUE" and "+9", a number beyond 32 bits, and a
  // key that is present but null.
  void SetUp() override {
    LmUtils::replaceConfig(Json::parse(R"({
      "s": "text", "i": 42, "neg": -7, "r": 0.8, "whole": 315.0, "bt": true, "bf": false,
      "ts": "true", "caps": " TRUE ", "fs": "false", "word": "yes", "si": "12", "sf": "2.5",
      "big": 3000000000, "arr": [1, "a"], "obj": {"k": 1}, "nul": null, "pi": " +9 "
    })"));
  }
};

// Strings come back without quotes, booleans as "True" and "False" with a capital, and arrays as
// compact JSON. A whole real loses its fraction here, so 315.0 reads as "315".
TEST_F(ConfigAccessors, StringsAreTheValuesTextForm) {
  struct Case {
    const char* key;
    const char* expected;
  };
  for (const Case& c : {Case{"s", "text"},
                        {"i", "42"},
                        {"r", "0.8"},
                        {"whole", "315"},
                        {"bt", "True"},
                        {"bf", "False"},
                        {"arr", "[1,\"a\"]"},
                        {"missing", "fallback"}}) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(LmUtils::getConfigStrValue(c.key, "fallback"), c.expected);
  }
  EXPECT_EQ(LmUtils::getConfigStrValue("missing", ""), "");
  EXPECT_FALSE(log.contains("missing")) << "the string reader does not log";
}

// Reading goes through the text form, so the string "12" counts as a number and " +9 " gives 9. A
// real such as 0.8 is refused, not cut to 0, and 3000000000 exceeds 2147483647, so both give the
// fallback. A null value does too, although its key exists.
TEST_F(ConfigAccessors, IntsParseTheTextFormOrFallBack) {
  struct Case {
    const char* key;
    int expected;
  };
  for (const Case& c : {Case{"i", 42},
                        {"neg", -7},
                        {"si", 12},
                        {"pi", 9},
                        {"r", -1},
                        {"big", -1},
                        {"s", -1},
                        {"bt", -1},
                        {"nul", -1},
                        {"missing", -1}}) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(LmUtils::getConfigIntValue(c.key, -1), c.expected);
  }
  EXPECT_TRUE(log.has("I:[LmCommon]:配置中没有missing参数！"));
  EXPECT_TRUE(log.contains("\"big\" is not an integer")) << "a value beyond 32 bits is refused";
}

// Whole numbers and numeric strings are accepted alike: 42 reads as 42 and "2.5" as 2.5. Text that
// is not a number gives the fallback, here -3.
TEST_F(ConfigAccessors, FloatsParseTheTextFormOrFallBack) {
  struct Case {
    const char* key;
    float expected;
  };
  for (const Case& c : {Case{"r", 0.8f},
                        {"i", 42.f},
                        {"whole", 315.f},
                        {"sf", 2.5f},
                        {"s", -3.f},
                        {"missing", -3.f}}) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(LmUtils::getConfigFloatValue(c.key, -3.f), c.expected);
  }
  EXPECT_TRUE(log.has("I:[LmCommon]:配置中没有missing参数！"));
}

TEST_F(ConfigAccessors, BooleansAcceptJsonBooleansAndWordsInAnyCase) {
  struct Case {
    const char* key;
    bool fallback;
    bool expected;
  };
  // "word" is read with both fallbacks to show that an unknown word returns the caller's value,
  // not a fixed one. The number 42 does not count as true.
  for (const Case& c : {Case{"bt", false, true},
                        {"ts", false, true},
                        {"caps", false, true},
                        {"bf", true, false},
                        {"fs", true, false},
                        {"word", true, true},
                        {"word", false, false},
                        {"i", false, false},
                        {"missing", true, true}}) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(LmUtils::getConfigBooleanValue(c.key, c.fallback), c.expected);
  }
  EXPECT_TRUE(log.has("I:[LmCommon]:配置中没有missing参数！"));
}

// Despite its name the reader returns objects as well as arrays. A missing key gives a null JSON
// value and the log line.
TEST_F(ConfigAccessors, JsonValuesComeBackWholeOrEmpty) {
  EXPECT_EQ(LmUtils::getConfigJsonArryValue("arr").dump(), "[1,\"a\"]");
  EXPECT_EQ(LmUtils::getConfigJsonArryValue("obj").dump(), "{\"k\":1}");
  EXPECT_TRUE(LmUtils::getConfigJsonArryValue("missing").is_null());
  EXPECT_TRUE(log.has("I:[LmCommon]:配置中没有missing参数！"));
}

// A key whose value is null still counts as present, and names are case-sensitive, so "S" does not
// find "s".
TEST_F(ConfigAccessors, KeysAreCheckedInTheCurrentConfigurationOnly) {
  EXPECT_TRUE(LmUtils::checkConfigHashKey("nul"));
  EXPECT_FALSE(LmUtils::checkConfigHashKey("S"));
  // With no configuration at all, the check says no and a typed read returns its fallback, here 3
  // instead of the 42 that was stored.
  LmUtils::configJsonData.reset();
  EXPECT_FALSE(LmUtils::checkConfigHashKey("s"));
  EXPECT_EQ(LmUtils::getConfigIntValue("i", 3), 3);
}

}  // namespace
}  // namespace kit::test
