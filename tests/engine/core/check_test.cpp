// The two error checks: an assertion stops the program at our own bug, a data check logs one
// line with its place and returns.
#include "engine/core/check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace fl {
namespace {

int checkLine = 0;
int halfOfEven(int n) {
  checkLine = __LINE__ + 1;
  FL_CHECK_OR_RETURN(n % 2 == 0, -1, "odd number " + std::to_string(n));
  return n / 2;
}

void countIfPositive(int n, int& count) {
  FL_CHECK_OR_RETURN_VOID(n > 0, "not positive");
  ++count;
}

class DataCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    old = log::setSink([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Error) errors.emplace_back(line);
    });
  }
  void TearDown() override { log::setSink(old); }
  log::Sink old;
  std::vector<std::string> errors;
};

TEST_F(DataCheck, PassesGoodDataQuietly) {
  EXPECT_EQ(halfOfEven(8), 4);
  int count = 0;
  countIfPositive(3, count);
  EXPECT_EQ(count, 1);
  EXPECT_TRUE(errors.empty());
}

TEST_F(DataCheck, RefusesBadDataWithOneLineNamingItsPlace) {
  EXPECT_EQ(halfOfEven(7), -1);
  int count = 0;
  countIfPositive(-2, count);
  EXPECT_EQ(count, 0) << "the rest of the function does not run";
  ASSERT_EQ(errors.size(), 2u);
  // The place names the file and line, and no folder of the machine it was built on.
  EXPECT_NE(errors[0].find("tests/engine/core/check_test.cpp:" + std::to_string(checkLine) + ": "),
            std::string::npos)
      << errors[0];
  EXPECT_EQ(errors[0].find(FLUSHLINE_SOURCE_DIR), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(": odd number 7"), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find(": not positive"), std::string::npos) << errors[1];
}

// Death tests run the statement in a child process: builds without fork (the web's) have none.
#if GTEST_HAS_DEATH_TEST
TEST(AssertDeathTest, StopsAtABrokenInvariantNamingIt) {
  EXPECT_DEATH(FL_ASSERT(1 + 1 == 3, "arithmetic"), "assertion failed: 1 \\+ 1 == 3: arithmetic");
}

TEST(AssertDeathTest, TheCurrentWorldIsCheckedWhenThereIsNone) {
  ASSERT_FALSE(World::exists());
  EXPECT_DEATH(World::current(), "no current world");
}
#endif

}  // namespace
}  // namespace fl
