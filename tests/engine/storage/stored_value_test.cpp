// How both stores (SQLite, IndexedDB) write a value and read it back: every value returns as it
// was, and an entry that makes no value reads as missing with one line naming its key.
#include "engine/storage/stored_value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "store_fixture.h"
#include "tests/support/case_name.h"

namespace fl::test {
namespace {

// The web build's C++ library has no std::bit_cast.
uint32_t bitsOf(float f) {
  // Copying the bytes is the permitted way to see a float's bits; reading it through an integer
  // pointer would be undefined behaviour.
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// What a store reads back for a form it wrote.
StoredRead readBack(const StoredForm& form) {
  // A form holds either an integer or a string. For a string the result is only a view into
  // `form`, so the form must outlive it.
  if (const int64_t* i = std::get_if<int64_t>(&form.value)) return *i;
  return std::string_view(std::get<std::string>(form.value));
}

TEST(StoredValues, ComeBackAsTheyWereWritten) {
  const SettingValue values[] = {0,
                                 -1,
                                 std::numeric_limits<int>::max(),
                                 std::numeric_limits<int>::min(),
                                 0.1f,
                                 -0.f,
                                 std::numeric_limits<float>::denorm_min(),
                                 -std::numeric_limits<float>::infinity(),
                                 std::numeric_limits<float>::quiet_NaN(),
                                 std::string(),
                                 std::string("tab\there, \"quoted\""),
                                 std::string("with\0zero", 9)};
  ErrorLog errors;
  for (const SettingValue& value : values) {
    StoredForm form = storedFormOf(value);
    // The type name written with the value must be the one the listing shows for it.
    EXPECT_EQ(form.type, settingTypeName(StoredSetting{"k", value}.type()));
    std::optional<SettingValue> back = settingValueOf(form.type, readBack(form), "k");
    ASSERT_TRUE(back);
    // The same alternative must come back, not just an equal number; it also keeps std::get<float>
    // below from throwing.
    ASSERT_EQ(back->index(), value.index());
    // Floats are compared by bits, since NaN is unequal to itself and -0.f equals 0.f.
    if (const float* f = std::get_if<float>(&value))
      EXPECT_EQ(bitsOf(std::get<float>(*back)), bitsOf(*f));
    else
      EXPECT_EQ(*back, value);
  }
  EXPECT_TRUE(errors.lines.empty());
}

TEST(StoredValues, AFloatIsKeptAsItsBits) {
  StoredForm form = storedFormOf(1.0f);
  // 0x3f800000 is 1.0f in IEEE 754 single precision: sign 0, exponent field 127, fraction 0. Data
  // already saved depends on this form.
  EXPECT_EQ(std::get<int64_t>(form.value), 0x3f800000);
}

struct Malformed {
  const char* what;
  const char* type;
  // An integer, a text, or std::monostate for an entry that is neither.
  StoredRead stored;
  const char* line;  // the error line's words after the key
};

class MalformedEntries : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedEntries, ReadAsMissingWithOneLine) {
  const Malformed& c = GetParam();
  ErrorLog errors;
  EXPECT_FALSE(settingValueOf(c.type, c.stored, "coins")) << c.what;
  // Stops the test if no line came, as the next check reads the first one.
  ASSERT_EQ(errors.lines.size(), 1u) << c.what;
  EXPECT_EQ(errors.lines[0], std::string("Stored setting \"coins\" holds a malformed ") + c.line +
                                 "; it reads as missing.")
      << c.what;
}

// The int range is tried on both sides: 1 << 40 is far above it, while -(1 << 31) - 1 is
// -2147483649, just one below the smallest int. For float bits, -1 and 1 << 33 lie outside the
// unsigned 32-bit range.
INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedEntries,
    ::testing::Values(Malformed{"an int holding text", "int", std::string_view("12"), "int value"},
                      Malformed{"an int beyond 32 bits", "int", int64_t{1} << 40, "int value"},
                      Malformed{"an int below 32 bits", "int", -(int64_t{1} << 31) - 1,
                                "int value"},
                      Malformed{"float bits below zero", "float", int64_t{-1}, "float value"},
                      Malformed{"float bits beyond 32", "float", int64_t{1} << 33, "float value"},
                      Malformed{"a string holding a number", "string", int64_t{7}, "string value"},
                      Malformed{"an entry of another kind", "int", std::monostate{}, "int value"},
                      Malformed{"an unknown type", "bool", int64_t{1}, "bool value"},
                      Malformed{"no type", "", int64_t{1}, "entry"}),
    caseName);

}  // namespace
}  // namespace fl::test
