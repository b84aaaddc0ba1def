// When a transfer counts as stalled: fewer than its bytes in its seconds, the wait for the
// answer included (the web back end's check; libcurl has its own).
#include "engine/net/stall_watch.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/case_name.h"

namespace fl {
namespace {

struct Sample {
  double seconds;
  size_t received;
};

struct StallCase {
  const char* what;
  long bytes;
  double seconds;
  std::vector<Sample> samples;  // the transfer started at 0 s
  int stallsAt;                 // the first sample that reports a stall; -1: none does
};

class StallWatches : public ::testing::TestWithParam<StallCase> {};

TEST_P(StallWatches, CutATransferThatMovesTooLittle) {
  const StallCase& c = GetParam();
  StallWatch watch(c.bytes, c.seconds, 0.0);
  int first = -1;
  for (size_t i = 0; i < c.samples.size(); ++i) {
    bool stalled = watch.stalled(c.samples[i].seconds, c.samples[i].received);
    if (stalled && first < 0) first = static_cast<int>(i);
    if (first >= 0) {
      EXPECT_TRUE(stalled) << c.what << ": a stall stays a stall, sample " << i;
    }
  }
  EXPECT_EQ(first, c.stallsAt) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StallWatches,
    ::testing::Values(
        StallCase{"no answer at all", 1024, 30, {{1, 0}, {29.9, 0}, {30, 0}, {31, 0}}, 2},
        StallCase{"a steady answer", 100, 1, {{0.5, 60}, {1.0, 120}, {1.9, 230}, {2.8, 340}}, -1},
        StallCase{
            "an answer that stops", 100, 1, {{0.5, 150}, {1.2, 150}, {1.4, 150}, {1.5, 150}}, 3},
        StallCase{"a trickle below the rate", 100, 1, {{0.4, 30}, {0.8, 60}, {1.0, 90}}, 2},
        StallCase{"a late burst in time", 100, 2, {{1.9, 0}, {1.95, 500}, {3.9, 500}}, -1},
        StallCase{"bytes over the window counted from the last mark",
                  100,
                  1,
                  {{0.5, 100}, {1.2, 180}, {1.5, 180}},
                  2},
        StallCase{"no bytes asked means at least one", 0, 1, {{0.5, 0}, {1.0, 0}}, 1}),
    fl::test::caseName);

}  // namespace
}  // namespace fl
