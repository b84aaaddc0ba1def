// Attempts played in forked copies of the process: each gives its text back, a copy that
// crashes or fails gives nothing, and what a copy changes stays in the copy.
#include "tools/levelprove/forked_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <string>

namespace flushline::levelprove {
namespace {

TEST(ForkedRun, GivesBackTheCopysTextWhole) {
  std::string big(200000, 'x');  // more than a pipe holds at once
  big[12345] = '\n';
  big.back() = 'y';
  struct Case {
    const char* what;
    std::string text;
  } cases[] = {{"a short answer", "1\n0\n0.25\nmonster\n"}, {"nothing", ""}, {"a long one", big}};
  for (const Case& c : cases) {
    std::optional<std::string> got = RunForked([&] { return c.text; });
    ASSERT_TRUE(got.has_value()) << c.what;
    EXPECT_EQ(*got, c.text) << c.what;
  }
}

TEST(ForkedRun, ACopyThatDoesNotFinishGivesNothing) {
  EXPECT_FALSE(RunForked([]() -> std::string {
                 std::raise(SIGSEGV);
                 return "never";
               }).has_value());
  EXPECT_FALSE(RunForked([]() -> std::string { _exit(3); }).has_value());
}

TEST(ForkedRun, WhatTheCopyChangesStaysInTheCopy) {
  int counter = 1;
  for (int i = 0; i < 3; ++i) {
    std::optional<std::string> got = RunForked([&] {
      counter += 10;
      return std::to_string(counter);
    });
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, "11");  // each copy starts from the parent's state
  }
  EXPECT_EQ(counter, 1);
}

}  // namespace
}  // namespace flushline::levelprove
