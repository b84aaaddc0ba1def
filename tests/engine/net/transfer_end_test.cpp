// What a finished transfer means for its request, the one decision both back ends (libcurl,
// Fetch) take, and the limits a request's options give its transfer.
#include "engine/net/transfer_end.h"

#include <gtest/gtest.h>

#include "engine/net/web_request.h"
#include "tests/support/case_name.h"

namespace fl {
namespace {

using Cut = TransferEnd::Cut;

struct AnswerCase {
  const char* what;
  // Holds, in order, how the transfer was cut, the back end's words, the status and the number of
  // body bytes.
  TransferEnd end;
  long status;
  std::string error;
};

class TransferAnswers : public ::testing::TestWithParam<AnswerCase> {};

TEST_P(TransferAnswers, GiveTheRequestItsStatusAndError) {
  // The cap of 100 bytes and the stall window of 1024 bytes in 30 s reappear in the expected
  // messages.
  const TransferLimits limits{100, 1024, 30, 10000, 0};
  const AnswerCase& c = GetParam();
  TransferAnswer answer = answerOf(c.end, limits);
  EXPECT_EQ(answer.status, c.status) << c.what;
  EXPECT_EQ(answer.error, c.error) << c.what;
}

// The cases fix an order of precedence. A failed transfer loses its status, so "reset" after a 200
// gives 0. The cap comes before the status text: a 404 with 500 bytes reports the length but keeps
// 404. Exactly 100 bytes still pass and 101 do not. Errors begin at 400, so 304 counts as a good
// answer. No cut and no status is an error too.
INSTANTIATE_TEST_SUITE_P(
    Cases, TransferAnswers,
    ::testing::Values(
        AnswerCase{"a good answer", {Cut::None, "", 200, 100}, 200, ""},
        AnswerCase{"an empty good answer", {Cut::None, "", 204, 0}, 204, ""},
        AnswerCase{"a redirect's own answer is still an answer", {Cut::None, "", 304, 0}, 304, ""},
        AnswerCase{"an error status", {Cut::None, "", 404, 10}, 404, "HTTP 404"},
        AnswerCase{"the first error status", {Cut::None, "", 400, 0}, 400, "HTTP 400"},
        AnswerCase{"a server error", {Cut::None, "", 503, 0}, 503, "HTTP 503"},
        AnswerCase{"a body over the cap, whoever noticed",
                   {Cut::None, "", 200, 101},
                   200,
                   "answer longer than 100 bytes"},
        AnswerCase{
            "cut by the cap", {Cut::TooLong, "", 200, 60}, 200, "answer longer than 100 bytes"},
        AnswerCase{"the cap before the status",
                   {Cut::None, "", 404, 500},
                   404,
                   "answer longer than 100 bytes"},
        AnswerCase{"stalled after the status came",
                   {Cut::Stalled, "", 200, 10},
                   200,
                   "stalled: less than 1024 bytes in 30 s"},
        AnswerCase{"failed in the back end's words",
                   {Cut::Failed, "Couldn't connect", 0, 0},
                   0,
                   "Couldn't connect"},
        AnswerCase{
            "failed after the status: no answer", {Cut::Failed, "reset", 200, 40}, 0, "reset"},
        AnswerCase{"failed without words", {Cut::Failed, "", 0, 0}, 0, "transfer failed"},
        AnswerCase{
            "ended without any status", {Cut::None, "", 0, 0}, 0, "no answer from the server"}),
    test::caseName);

struct LimitsCase {
  const char* what;
  WebRequestOptions options;
  // Expected values in the order body cap, stall bytes, stall seconds, connect and total
  // milliseconds.
  TransferLimits limits;
};

class TransferLimitsOf : public ::testing::TestWithParam<LimitsCase> {};

// Compares field by field, so a failure shows which limit is off.
TEST_P(TransferLimitsOf, FillInTheDefaults) {
  const LimitsCase& c = GetParam();
  TransferLimits got = transferLimits(c.options);
  EXPECT_EQ(got.maxBodyBytes, c.limits.maxBodyBytes) << c.what;
  EXPECT_EQ(got.stallBytes, c.limits.stallBytes) << c.what;
  EXPECT_EQ(got.stallSeconds, c.limits.stallSeconds) << c.what;
  EXPECT_EQ(got.connectMilliseconds, c.limits.connectMilliseconds) << c.what;
  EXPECT_EQ(got.totalMilliseconds, c.limits.totalMilliseconds) << c.what;
}

// Times go in as seconds, while the connect and total limits come out in milliseconds: 2.5 becomes
// 2500 and 1.25 becomes 1250.
WebRequestOptions options(float connect, float total, float stallSeconds, long stallBytes,
                          size_t maxBody) {
  WebRequestOptions o;
  o.connectTimeout = connect;
  o.totalTimeout = total;
  o.stallSeconds = stallSeconds;
  o.stallBytes = stallBytes;
  o.maxBodyBytes = maxBody;
  return o;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TransferLimitsOf,
    ::testing::Values(
        LimitsCase{"the defaults", WebRequestOptions{}, {4u << 20, 1024, 30, 10000, 0}},
        LimitsCase{
            "zero means the default", options(0, 0, 0, 0, 0), {4u << 20, 1024, 30, 10000, 0}},
        LimitsCase{"negative means the default too",
                   options(-1, -1, -1, -5, 0),
                   {4u << 20, 1024, 30, 10000, 0}},
        LimitsCase{
            "a request's own limits", options(2.5f, 1.25f, 4, 10, 64), {64, 10, 4, 2500, 1250}},
        LimitsCase{"a stall window is whole seconds, at least one",
                   options(10, 0, 0.2f, 10, 1),
                   {1, 10, 1, 10000, 0}},
        LimitsCase{"a stall window rounds to the nearest second",
                   options(10, 0, 2.6f, 10, 1),
                   {1, 10, 3, 10000, 0}},
        LimitsCase{"stall bytes without their window take the default",
                   options(10, 0, 0, 10, 1),
                   {1, 1024, 30, 10000, 0}}),
    test::caseName);

}  // namespace
}  // namespace fl
