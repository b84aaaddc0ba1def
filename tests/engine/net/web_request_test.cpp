/*
 * Runs web requests against a server on the local machine and checks what each one reports at its
 * end: status, body, error text and log lines. A test starts a request and then polls the current
 * transport until the request is done, since it does not complete inside the call that starts it.
 * The transport is shared by the requests of a test, so several can run side by side, and its
 * count of active transfers shows whether one was let go. The fixture swaps the log sink for the
 * length of a test.
 */
#include "engine/net/web_request.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/core/log.h"
#include "engine/net/web_transport.h"
#include "tests/engine/net/local_server.h"

namespace fl {
namespace {

using testing::LocalServer;

// A loopback port that nothing listens on: bound once to learn a free number, then closed.
int closedPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  // Zeroed, so the port is 0 and bind lets the system choose a free one.
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
  socklen_t len = sizeof addr;
  // Reads back the port the system chose; until this call `addr` still holds 0. It comes in
  // network byte order, hence the ntohs below.
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  close(fd);
  return ntohs(addr.sin_port);
}

// Each test gets a new fixture, and with it its own server and an empty list of log lines. The
// sink refers to this object and is taken out again in TearDown.
class WebRequests : public ::testing::Test {
 protected:
  void SetUp() override {
    previousSink_ =
        log::setSink([this](LogLevel, std::string_view line) { logged.emplace_back(line); });
  }
  void TearDown() override { log::setSink(previousSink_); }
  bool finish(const std::shared_ptr<WebRequest>& request, float seconds = 10) {
    return WebTransport::current()->pollUntil(*request, seconds);
  }

  LocalServer server;
  std::vector<std::string> logged;

 private:
  log::Sink previousSink_;
};

TEST_F(WebRequests, GetDeliversStatusAndBody) {
  auto request = WebRequest::get(server.url("/hello"));
  EXPECT_FALSE(request->done());
  ASSERT_TRUE(finish(request));
  EXPECT_TRUE(request->ok());
  EXPECT_EQ(request->statusCode(), 200);
  EXPECT_EQ(request->body(), "hello from the local server");
  EXPECT_EQ(request->error(), "");
  // Success is silent; the error cases below expect one line each.
  EXPECT_TRUE(logged.empty());
}

TEST_F(WebRequests, PostFormSendsFieldsInOrderAsUtf8) {
  // The values hold the characters that have a meaning in a form body. An unescaped & would start
  // a new field, and a bare + would be read back as a space.
  const FormFields fields = {
      {"data", "\xE4\xB8\xAD\xE6\x96\x87 text & more=+%"},
      {"name", "\xE7\x8E\xA9\xE5\xAE\xB6"},
      {"empty", ""},
  };
  auto request = WebRequest::postForm(server.url("/form"), fields);
  EXPECT_STREQ(request->method(), "POST");
  ASSERT_TRUE(finish(request));
  EXPECT_TRUE(request->ok());
  EXPECT_EQ(request->body(), "stored");
  EXPECT_EQ(server.contentType(), "application/x-www-form-urlencoded");
  EXPECT_EQ(server.formBody(), formEncode(fields));
  // Checks the start of the body against a literal, because the comparison above would also hold
  // if formEncode itself were wrong. The bytes E4 B8 AD have to appear as %E4%B8%AD; rfind with
  // position 0 only matches at the start.
  EXPECT_EQ(server.formBody().rfind("data=%E4%B8%AD", 0), 0u);
  auto received = server.fields();
  // Order was settled by the raw body above; here only names and values count, so both lists are
  // sorted.
  std::sort(received.begin(), received.end());
  auto sent = fields;
  std::sort(sent.begin(), sent.end());
  EXPECT_EQ(received, sent);
}

struct ErrorStatusCase {
  const char* path;
  long status;
};

class ErrorStatuses : public WebRequests, public ::testing::WithParamInterface<ErrorStatusCase> {};

// A status such as 404 means the exchange itself worked, but the request still counts as failed:
// it keeps the status code, gives an error text and logs one line that names the URL.
TEST_P(ErrorStatuses, GiveAnErrorTextAndNoBody) {
  auto request = WebRequest::get(server.url(GetParam().path));
  ASSERT_TRUE(finish(request));
  EXPECT_FALSE(request->ok());
  EXPECT_EQ(request->statusCode(), GetParam().status);
  EXPECT_EQ(request->error(), "HTTP " + std::to_string(GetParam().status));
  EXPECT_EQ(request->body(), "");
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find(server.url(GetParam().path)), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, ErrorStatuses,
                         ::testing::Values(ErrorStatusCase{"/missing", 404},
                                           ErrorStatusCase{"/broken", 500}));

TEST_F(WebRequests, TotalTimeOutEndsASlowAnswer) {
  WebRequestOptions options;
  // Much shorter than the 5 s given to finish(), so the request ends by its own limit and finish()
  // still returns true.
  options.totalTimeout = 0.2f;
  auto request = WebRequest::get(server.url("/slow"), options);
  ASSERT_TRUE(finish(request, 5));
  EXPECT_FALSE(request->ok());
  // Status 0 stands for no answer at all, which tells this case from an HTTP error.
  EXPECT_EQ(request->statusCode(), 0);
  EXPECT_NE(request->error().find("Timeout"), std::string::npos) << request->error();
  EXPECT_EQ(request->body(), "");
  EXPECT_EQ(WebTransport::current()->activeTransfers(), 0u);
}

TEST_F(WebRequests, RefusedConnectionGivesAnErrorText) {
  auto request = WebRequest::get("http://127.0.0.1:" + std::to_string(closedPort()) + "/hello");
  ASSERT_TRUE(finish(request));
  EXPECT_FALSE(request->ok());
  EXPECT_EQ(request->statusCode(), 0);
  // Only a part of the text is compared, so the test does not depend on the full wording.
  EXPECT_NE(request->error().find("connect"), std::string::npos) << request->error();
}

TEST_F(WebRequests, UnusableAddressesFailWithoutCrashing) {
  // Covers an empty string, text without a scheme, two schemes other than HTTP, a missing host and
  // a port above 65535. In each case get() still returns a request that ends with an error, so
  // callers need no separate check.
  for (const char* url : {"", "not a url", "ftp://127.0.0.1/file", "file:///etc/hostname",
                          "http://", "http://127.0.0.1:99999/"}) {
    SCOPED_TRACE(url);
    auto request = WebRequest::get(url);
    ASSERT_TRUE(finish(request));
    EXPECT_FALSE(request->ok());
    EXPECT_FALSE(request->error().empty());
    EXPECT_EQ(request->body(), "");
  }
}

TEST_F(WebRequests, DroppingARequestMidFlightReleasesItsTransfer) {
  auto transport = WebTransport::current();
  auto request = WebRequest::get(server.url("/slow"));
  EXPECT_EQ(transport->activeTransfers(), 1u);
  // Drive it until the server holds it, so the transfer is truly in flight.
  for (int i = 0; i < 200 && !server.waitForSlowRequest(std::chrono::milliseconds(10)); ++i)
    transport->poll();
  // The loop above also ends after 200 rounds of 10 ms, about 2 s. Asking again without a wait
  // tells whether the request arrived or the rounds ran out.
  ASSERT_TRUE(server.waitForSlowRequest(std::chrono::milliseconds(0)));
  // The test holds the last reference, so this destroys the request, and its transfer has to be
  // gone at once, before the next poll.
  request.reset();
  EXPECT_EQ(transport->activeTransfers(), 0u);
  transport->poll();  // nothing left that could complete into a freed request
  // The transport has to stay usable after a transfer was dropped.
  auto next = WebRequest::get(server.url("/hello"));
  ASSERT_TRUE(finish(next));
  EXPECT_TRUE(next->ok());
}

TEST_F(WebRequests, ManyRequestsRunSideBySide) {
  // Started first, so the quick requests would never finish in time if requests were run one after
  // another.
  auto slow = WebRequest::get(server.url("/slow"));
  std::vector<std::shared_ptr<WebRequest>> quick;
  for (int i = 0; i < 4; ++i) quick.push_back(WebRequest::get(server.url("/hello")));
  for (auto& r : quick) {
    ASSERT_TRUE(finish(r));
    EXPECT_TRUE(r->ok());
  }
  EXPECT_FALSE(slow->done());
}

TEST_F(WebRequests, WaitingUntilIdleEndsEveryTransferOrGivesUpAtItsBound) {
  auto transport = WebTransport::current();
  std::vector<std::shared_ptr<WebRequest>> quick;
  for (int i = 0; i < 3; ++i) quick.push_back(WebRequest::get(server.url("/hello")));
  ASSERT_TRUE(transport->pollUntilIdle(10));
  for (auto& r : quick) EXPECT_TRUE(r->ok());
  EXPECT_EQ(transport->activeTransfers(), 0u);
  EXPECT_TRUE(transport->pollUntilIdle(0)) << "nothing running is idle at once";

  auto slow = WebRequest::get(server.url("/slow"));
  // Giving up leaves the transfer alone: the request is neither finished nor cancelled and could
  // still be polled to its end.
  EXPECT_FALSE(transport->pollUntilIdle(0.2f)) << "the server holds the answer";
  EXPECT_FALSE(slow->done());
}

}  // namespace
}  // namespace fl
