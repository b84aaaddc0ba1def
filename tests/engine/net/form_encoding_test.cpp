/*
 * Checks how single strings are percent-encoded and how pairs are joined into a form body.
 */
#include "engine/net/form_encoding.h"

#include <gtest/gtest.h>

namespace fl {
namespace {

struct EncodeCase {
  std::string text;
  bool spaceAsPlus;
  std::string expected;
};

class UrlEncoding : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(UrlEncoding, KeepsUnreservedBytesAndEscapesTheRest) {
  EXPECT_EQ(urlEncode(GetParam().text, GetParam().spaceAsPlus), GetParam().expected);
}

// Escaping goes byte by byte, so a three-byte UTF-8 character becomes three escapes. A literal
// plus must turn into %2B, since "+" can stand for a space. The case with a zero byte passes its
// length, as the literal alone would end at "a".
INSTANTIATE_TEST_SUITE_P(
    Cases, UrlEncoding,
    ::testing::Values(EncodeCase{"", true, ""}, EncodeCase{"AZaz09-._~", true, "AZaz09-._~"},
                      EncodeCase{"a b", true, "a+b"}, EncodeCase{"a b", false, "a%20b"},
                      EncodeCase{"&=+%?/#", true, "%26%3D%2B%25%3F%2F%23"},
                      EncodeCase{"\xE4\xB8\xAD\xE6\x96\x87", true, "%E4%B8%AD%E6%96%87"},
                      EncodeCase{std::string("a\0b", 3), true, "a%00b"},
                      EncodeCase{"\n\xFF", true, "%0A%FF"}));

TEST(FormEncoding, JoinsFieldsInTheirOrder) {
  EXPECT_EQ(formEncode({}), "");
  EXPECT_EQ(formEncode({{"z", "1"}, {"a", "x y"}, {"empty", ""}}), "z=1&a=x+y&empty=");
  EXPECT_EQ(formEncode({{"k&=", "v&="}}), "k%26%3D=v%26%3D");
}

}  // namespace
}  // namespace fl
