// Numbers read from outside text: the whole text is the number, or there is none.
#include "engine/core/number_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

namespace fl {
namespace {

// The result is optional, so a real 0 differs from a failure. Leading zeros stay decimal, and a
// plus sign, a space on either side or trailing letters refuse the whole text. One past the
// largest int gives nothing instead of wrapping round.
TEST(ParseWhole, TakesOnlyAWholeNumberThatFits) {
  struct Case {
    std::string text;
    std::optional<int> value;
  } cases[] = {
      {"0", 0},
      {"40", 40},
      {"-12", -12},
      {"007", 7},
      {"2147483647", 2147483647},
      {"2147483648", std::nullopt},
      {"", std::nullopt},
      {"+3", std::nullopt},
      {" 3", std::nullopt},
      {"3 ", std::nullopt},
      {"3x", std::nullopt},
      {"1.5", std::nullopt},
      {"-", std::nullopt},
      {"0x10", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parseWhole(c.text), c.value) << '"' << c.text << '"';
}

// The type asked for sets the range: 256 is one past what uint8_t holds, and "-1" does not wrap to
// the largest unsigned value.
TEST(ParseWhole, AnUnsignedTypeTakesNoSignAndItsOwnRange) {
  EXPECT_EQ(parseWhole<uint32_t>("4294967295"), 4294967295u);
  EXPECT_EQ(parseWhole<uint32_t>("-1"), std::nullopt);
  EXPECT_EQ(parseWhole<uint8_t>("256"), std::nullopt);
  EXPECT_EQ(parseWhole<int64_t>("-9000000000"), -9000000000LL);
}

TEST(ParseWhole, ReadsOnlyTheViewItIsGiven) {
  std::string text = "1920x1080";
  std::string_view all = text;
  // The view ends before the "x", though that character follows in memory; reading on to a
  // terminator would refuse the number.
  EXPECT_EQ(parseWhole(all.substr(0, 4)), 1920);
  EXPECT_EQ(parseWhole(all.substr(5)), 1080);
}

// 1e99 is well formed but beyond the range of a float, so it gives nothing rather than infinity.
TEST(ParseDecimal, TakesAFiniteNumberAndNothingElse) {
  struct Case {
    std::string text;
    std::optional<float> value;
  } cases[] = {
      {"1.5", 1.5f},         {"-2", -2.0f},         {"3e2", 300.0f},        {"0.25", 0.25f},
      {"", std::nullopt},    {"+1", std::nullopt},  {"1.5 ", std::nullopt}, {"1,5", std::nullopt},
      {"inf", std::nullopt}, {"nan", std::nullopt}, {"1e99", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parseDecimal(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace fl
