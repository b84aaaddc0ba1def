// What a web request refuses or survives: long and compressed answers, stalled and slow
// transfers, a dropped kept-alive connection under a POST, and redirects.
#include <gtest/gtest.h>
#include <zlib.h>

#include <mutex>

#include "engine/core/log.h"
#include "engine/net/web_request.h"
#include "engine/net/web_transport.h"
#include "tests/engine/net/raw_server.h"

namespace fl {
namespace {

using testing::answer;
using testing::RawRequest;
using testing::RawServer;
using testing::readRequest;
using testing::sendAll;

// Collects the lines the engine logs during a test in `logged`. The sink captures `this`, so
// TearDown has to put the previous sink back before the fixture is gone; otherwise the next log
// line would write into a destroyed vector.
class Transport : public ::testing::Test {
 protected:
  void SetUp() override {
    previousSink_ =
        log::setSink([this](LogLevel, std::string_view line) { logged.emplace_back(line); });
  }
  void TearDown() override { log::setSink(previousSink_); }
  // Drives the transport until the request is done or `seconds` have passed. Tests assert the
  // result first, because status, body and error only mean something once the request has ended.
  bool finish(const std::shared_ptr<WebRequest>& request, float seconds = 10) {
    return WebTransport::current()->pollUntil(*request, seconds);
  }
  std::vector<std::string> logged;

 private:
  log::Sink previousSink_;
};

std::string gzipped(const std::string& plain) {
  z_stream z{};
  // Window bits of 31 are 15 for a 32 kB window plus 16, which makes zlib write a gzip header and
  // trailer instead of its own format. The body then matches the Content-Encoding header sent with
  // it.
  deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 31, 9, Z_DEFAULT_STRATEGY);
  // deflateBound gives the largest size the output can reach, so the single deflate call with
  // Z_FINISH below completes without a loop. It needs the initialised stream, hence its place
  // after deflateInit2.
  std::string out(deflateBound(&z, plain.size()), '\0');
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
  z.avail_in = uInt(plain.size());
  z.next_out = reinterpret_cast<Bytef*>(out.data());
  z.avail_out = uInt(out.size());
  deflate(&z, Z_FINISH);
  // The buffer was sized for the worst case, so it is cut to what was written; the zero bytes left
  // over would otherwise follow the gzip trailer into the answer.
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

// --- answer size ----------------------------------------------------------------------------

struct SizeCase {
  const char* name;
  // Handed to maxBodyBytes unchanged; 0 selects the default limit and does not mean that every
  // body is too long.
  size_t limit;
  // Size before compression, which is also the size the limit is compared with.
  size_t bodyBytes;
  bool gzip;
  bool ok;
};

class AnswerSizes : public Transport, public ::testing::WithParamInterface<SizeCase> {};

// The gzip_bomb case shows why the limit counts unpacked bytes: 64 MB of one repeated letter
// shrinks to roughly a thousandth, far below the 1 MB limit, so a check on the bytes received
// would let it through.
TEST_P(AnswerSizes, AreCutAtTheLimitAfterDecompression) {
  const SizeCase& c = GetParam();
  const std::string plain(c.bodyBytes, 'z');
  RawServer server([&](int fd, int) {
    readRequest(fd);
    sendAll(fd, c.gzip ? answer(200, gzipped(plain), "Content-Encoding: gzip\r\n")
                       : answer(200, plain));
  });
  WebRequestOptions options;
  options.maxBodyBytes = c.limit;
  auto request = WebRequest::get(server.url("/big"), options);
  ASSERT_TRUE(finish(request));
  EXPECT_EQ(request->ok(), c.ok) << request->error();
  if (c.ok) {
    EXPECT_EQ(request->body(), plain);
  } else {
    // A refused answer leaves no partial body: the bytes that arrived before the limit was passed
    // are not handed out.
    EXPECT_EQ(request->body(), "");
    size_t limit = c.limit > 0 ? c.limit : 4u << 20;  // 0: the default of 4 MB
    EXPECT_EQ(request->error(), "answer longer than " + std::to_string(limit) + " bytes");
  }
}

// The limit itself is still allowed: 1000 bytes pass a limit of 1000 and 1001 do not. The last
// case does the same for the default, sending 4194305 bytes against 4194304.
INSTANTIATE_TEST_SUITE_P(Cases, AnswerSizes,
                         ::testing::Values(SizeCase{"at_the_limit", 1000, 1000, false, true},
                                           SizeCase{"one_past", 1000, 1001, false, false},
                                           SizeCase{"gzip_within", 100000, 90000, true, true},
                                           SizeCase{"gzip_bomb", 1u << 20, 64u << 20, true, false},
                                           SizeCase{"default_limit", 0, (4u << 20) + 1, false,
                                                    false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Transport, OnlyGzipAndDeflateAreOffered) {
  std::mutex m;
  std::string headers;
  RawServer server([&](int fd, int) {
    RawRequest r = readRequest(fd);
    std::lock_guard lock(m);
    headers = r.headers;
    sendAll(fd, answer(200, "ok"));
  });
  ASSERT_TRUE(finish(WebRequest::get(server.url("/"))));
  // The handler stores the headers under the same mutex, so the test takes it before reading them.
  std::lock_guard lock(m);
  // The search includes the line breaks on both sides, so the whole header line has to match and a
  // longer list such as "gzip, deflate, br" fails. The appended break lets the line match when it
  // is the last one too.
  EXPECT_NE((headers + "\r\n").find("\r\nAccept-Encoding: gzip, deflate\r\n"), std::string::npos)
      << headers;
}

// --- slow and stalled transfers -------------------------------------------------------------

TEST_F(Transport, AStalledAnswerIsAbortedAndSaysSo) {
  RawServer server([&](int fd, int) {
    readRequest(fd);
    sendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\nfirst bytes");
    // Keeps the connection open after 11 of the promised 100000 bytes. If the handler returned
    // here, the request could end because of a closed connection and the stall rule would go
    // untested.
    server.pause(5000);  // then nothing
  });
  WebRequestOptions options;
  options.stallSeconds = 1;
  options.stallBytes = 1024;
  auto request = WebRequest::get(server.url("/stall"), options);
  // The bound of 8 s lies well above the stall window of 1 s, so it is the request's own rule that
  // ends the wait.
  ASSERT_TRUE(finish(request, 8));
  EXPECT_FALSE(request->ok());
  EXPECT_EQ(request->error(), "stalled: less than 1024 bytes in 1 s");
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("stalled"), std::string::npos) << logged[0];
}

TEST_F(Transport, ASlowAnswerThatKeepsMovingRunsToItsEnd) {
  const std::string body(6000, 's');
  RawServer server([&](int fd, int) {
    readRequest(fd);
    sendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 6000\r\n\r\n");
    // Thirty pieces of 200 bytes, twenty of them a second, give about four times the 1024 bytes
    // the stall rule asks for. The check of stopping() lets the handler leave early when the
    // server shuts down.
    for (size_t at = 0; at < body.size() && !server.stopping(); at += 200) {
      sendAll(fd, body.substr(at, 200));
      server.pause(50);  // 4 kB/s for 1.5 s: longer than the stall window, never stalled
    }
  });
  WebRequestOptions options;
  options.stallSeconds = 1;
  options.stallBytes = 1024;
  auto request = WebRequest::get(server.url("/slow"), options);
  ASSERT_TRUE(finish(request, 10));
  EXPECT_TRUE(request->ok()) << request->error();
  EXPECT_EQ(request->body(), body);
}

// --- a POST goes out once -------------------------------------------------------------------

TEST_F(Transport, APostIsSentOnceWhenTheServerDropsAKeptAliveConnection) {
  // The mutex and the list are declared before the server, so they outlive it and a handler that
  // is still running while the server is destroyed can use them.
  std::mutex m;
  std::vector<std::string> received;
  // The first connection answers one request and keeps the connection alive, then drops it
  // on the next request without answering; every other connection answers and closes.
  RawServer server([&](int fd, int connection) {
    RawRequest r = readRequest(fd);
    // A connection that closes or falls silent before a whole request has arrived is not counted
    // as a delivery.
    if (!r.complete) return;
    {
      std::lock_guard lock(m);
      received.push_back(r.body);
    }
    if (connection > 0) {
      sendAll(fd, answer(200, "ok", "Connection: close\r\n"));
      return;
    }
    sendAll(fd, answer(200, "ok"));
    // A second request on this connection is recorded and then left without an answer. Were the
    // client to repeat it over a new connection, that handler would record "n=2" again and the
    // count below would be 2.
    RawRequest next = readRequest(fd, 1500);
    if (next.complete) {
      std::lock_guard lock(m);
      received.push_back(next.body);
    }
  });
  auto first = WebRequest::postForm(server.url("/event"), {{"n", "1"}});
  ASSERT_TRUE(finish(first));
  EXPECT_TRUE(first->ok()) << first->error();
  auto second = WebRequest::postForm(server.url("/event"), {{"n", "2"}});
  // Only the end of the second request is asserted, not its success: it may fail when the
  // connection drops, but it must not be delivered twice.
  ASSERT_TRUE(finish(second));
  std::lock_guard lock(m);
  EXPECT_EQ(std::count(received.begin(), received.end(), "n=2"), 1)
      << "the second event reached the server "
      << std::count(received.begin(), received.end(), "n=2") << " times";
  EXPECT_EQ(std::count(received.begin(), received.end(), "n=1"), 1);
}

// --- redirects ------------------------------------------------------------------------------

// Answers /land with its method and body, /loop with a redirect to itself and any other path
// with a `status` redirect to the `target` URL.
class Redirector {
 public:
  Redirector(int status, std::string target)
      : status_(status), target_(std::move(target)), server_([this](int fd, int) { serve(fd); }) {}
  std::string url(const std::string& path) const { return server_.url(path); }
  std::vector<std::string> landed() {
    std::lock_guard lock(m_);
    return landed_;
  }
  // Needed for redirects to the same server: its URL is known only once the server exists, which
  // is after the constructor has taken its target.
  void setTarget(std::string target) {
    std::lock_guard lock(m_);
    target_ = std::move(target);
  }

 private:
  void serve(int fd) {
    RawRequest r = readRequest(fd);
    if (!r.complete) return;
    std::lock_guard lock(m_);
    if (r.path == "/land") {
      // Recorded before the answer is sent, so a test that has received the answer finds the entry
      // in landed().
      landed_.push_back(r.method + " " + r.body);
      sendAll(fd, answer(200, "landed " + r.method, "Connection: close\r\n"));
    } else {
      std::string to = r.path == "/loop" ? server_.url("/loop") : target_;
      // Each call of serve() handles one request, so the answer closes the connection and the next
      // hop arrives on a new one.
      sendAll(fd, answer(status_, "", "Location: " + to + "\r\nConnection: close\r\n"));
    }
  }
  std::mutex m_;
  int status_;
  std::string target_;
  std::vector<std::string> landed_;
  // Declared last on purpose: members are built in this order and destroyed in reverse, so the
  // mutex, target and list exist for as long as the server can call serve().
  RawServer server_;
};

TEST_F(Transport, ARedirectWithinTheOriginIsFollowedKeepingThePostFor307) {
  Redirector a(307, "");
  a.setTarget(a.url("/land"));
  auto request = WebRequest::postForm(a.url("/login"), {{"uuid", "u1"}});
  ASSERT_TRUE(finish(request));
  EXPECT_TRUE(request->ok()) << request->error();
  EXPECT_EQ(request->body(), "landed POST");
  // One entry with the method and the form intact: a 307 repeats the request as it was, unlike the
  // 303 tested below.
  EXPECT_EQ(a.landed(), std::vector<std::string>{"POST uuid=u1"});
}

TEST_F(Transport, ARedirectToAnotherOriginIsRefusedUnlessAllowed) {
  // The target stays empty because this server is only asked for /land, which never redirects.
  Redirector other(307, "");
  Redirector a(307, other.url("/land"));
  auto refused = WebRequest::postForm(a.url("/login"), {{"uuid", "u1"}, {"wx_code", "c"}});
  ASSERT_TRUE(finish(refused));
  EXPECT_FALSE(refused->ok());
  EXPECT_EQ(refused->error(),
            "redirect to " + other.url("/land") + " not followed: another origin");
  EXPECT_TRUE(other.landed().empty()) << "the login went to another origin";

  WebRequestOptions options;
  options.crossOriginRedirects = true;
  auto allowed = WebRequest::get(a.url("/bundle"), options);
  ASSERT_TRUE(finish(allowed));
  EXPECT_TRUE(allowed->ok()) << allowed->error();
  // The entry is the method, a space and an empty body. That it is the only one also confirms that
  // the refused POST never arrived here.
  EXPECT_EQ(other.landed(), std::vector<std::string>{"GET "});
}

TEST_F(Transport, A303AfterAPostGoesOnWithAGetAndALoopEndsAfterFive) {
  Redirector a(303, "");
  a.setTarget(a.url("/land"));
  auto request = WebRequest::postForm(a.url("/form"), {{"k", "v"}});
  ASSERT_TRUE(finish(request));
  // A 303 tells the client to fetch the result with GET, so the form is not sent to the second
  // address.
  EXPECT_EQ(request->body(), "landed GET");
  auto loop = WebRequest::get(a.url("/loop"));
  ASSERT_TRUE(finish(loop));
  EXPECT_FALSE(loop->ok());
  EXPECT_NE(loop->error().find("more than 5 redirects"), std::string::npos) << loop->error();
}

}  // namespace
}  // namespace fl
