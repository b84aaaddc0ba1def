// The local analytics server: login and event answers, stored requests, told-to-fail answers,
// refused start-ups and the served page's files (gzip); spoken to over 127.0.0.1.
#include "tools/analytics-server/analytics_server.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tools/analytics-server/gzip_files.h"

namespace flushline::tools {
namespace {

using Json = nlohmann::json;

// Starts a real server inside the test process and speaks HTTP to it, then compares the replies,
// the request list kept in memory and the file written on disk. Each fixture test fills in options
// and calls start(), which must come before post() or any use of `client`, as it creates both
// server and client. Files that a test needs go into `dir`, a folder of its own that the
// destructor removes. Further tests check the gzip helpers directly, and the last two cover a port
// that is already taken, once in process and once through the built tool.
class AnalyticsServerTest : public ::testing::Test {
 protected:
  AnalyticsServerTest() {
    // mkdtemp overwrites the six X's in place with a unique ending, so it needs the string's
    // writable buffer, and `pattern` holds the real folder name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "flushline-as-XXXXXX");
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed";
    dir = pattern;
  }
  ~AnalyticsServerTest() override { std::filesystem::remove_all(dir); }
  void start(AnalyticsServerOptions o) {
    std::string error;
    // Port 0 lets the system pick a free port, so tests running side by side do not collide; the
    // client then asks the server which one it got.
    server = AnalyticsServer::start(std::move(o), 0, error);
    ASSERT_TRUE(server) << error;
    client = std::make_unique<httplib::Client>("127.0.0.1", server->port());
  }
  /// POSTs the form field "data" and returns "status|body".
  std::string post(const std::string& path, const std::string& data) {
    auto res = client->Post(path, httplib::Params{{"data", data}});
    // A request without a response gives "no answer", so a lost connection shows up as a failed
    // comparison and not as a null dereference.
    return res ? std::to_string(res->status) + "|" + res->body : "no answer";
  }
  std::string dir;
  std::unique_ptr<AnalyticsServer> server;
  std::unique_ptr<httplib::Client> client;
};

TEST_F(AnalyticsServerTest, LoginHandsOutIdsAndTheAppData) {
  AnalyticsServerOptions o;
  o.appData = R"({"banner_refresh_time": 20, "名": "值"})";
  // New ids count up from here: uid -1 is given 50, the following uid 0 is given 51, and 77 comes
  // back unchanged.
  o.firstUid = 50;
  start(o);
  auto answer = [](const std::string& reply) {
    // Drops the status that post() puts in front: in "200|{...}" the bar is at index 3, so the
    // JSON starts at 4.
    return Json::parse(reply.substr(reply.find('|') + 1));
  };
  Json first = answer(post("/as/login/v2", R"({"uid":-1,"uuid":"u"})"));
  EXPECT_EQ(first["code"], 0);
  EXPECT_EQ(first["data"]["uid"], 50);
  // Compared as parsed JSON, so spacing and key order do not matter. The app data stands beside
  // "data" in the reply, not inside it.
  EXPECT_EQ(first["app_data"], Json::parse(o.appData));
  EXPECT_EQ(answer(post("/as/login/v2", R"({"uid":0})"))["data"]["uid"], 51);
  EXPECT_EQ(answer(post("/as/login/v2", R"({"uid":77})"))["data"]["uid"], 77)
      << "known users keep theirs";
  for (const char* path : {"/ae/ad", "/ae/event", "/ae/glevel"})
    EXPECT_EQ(post(path, R"({"event":"x"})"), R"(200|{"code":0,"msg":"ok"})") << path;
}

TEST_F(AnalyticsServerTest, MalformedDataIsAnsweredWithCodeOne) {
  start({});
  for (const char* data : {"", "not json", "[1]", "\"text\""}) {
    SCOPED_TRACE(data);
    // substr(4) skips "200|". The last two inputs are valid JSON but no objects, and are refused
    // like the unreadable ones.
    EXPECT_EQ(Json::parse(post("/ae/event", data).substr(4))["code"], 1);
  }
  auto res = client->Post("/ae/event", "x=1", "application/x-www-form-urlencoded");
  ASSERT_TRUE(res);
  EXPECT_EQ(Json::parse(res->body)["code"], 1) << "no data field";
  // Four requests from the loop and the one without the field.
  EXPECT_EQ(server->requests().size(), 5u) << "malformed requests are kept too";
}

TEST_F(AnalyticsServerTest, EveryRequestIsStoredAsAJsonLine) {
  AnalyticsServerOptions o;
  o.requestsFile = dir + "/requests.jsonl";
  start(o);
  // The raw string holds a backslash, a "u" and four digits, not the character itself. `data` must
  // keep that escape untouched, while `body` keeps the form encoding, in which %5C is the
  // backslash.
  post("/as/login/v2", R"({"language":"\u4E2D"})");
  post("/ae/ad", R"({"n":1})");
  std::ifstream in(o.requestsFile);
  std::vector<Json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(Json::parse(line));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["path"], "/as/login/v2");
  EXPECT_EQ(lines[0]["data"], R"({"language":"\u4E2D"})");
  EXPECT_EQ(lines[0]["body"], "data=%7B%22language%22%3A%22%5Cu4E2D%22%7D");
  EXPECT_EQ(lines[0]["content_type"], "application/x-www-form-urlencoded");
  EXPECT_EQ(lines[1]["path"], "/ae/ad");
  auto kept = server->requests();
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[1].data, R"({"n":1})");
}

TEST_F(AnalyticsServerTest, ErrorsAreAnsweredForAsManyRequestsAsTold) {
  AnalyticsServerOptions o;
  o.errorStatus = 500;
  o.errorCount = 2;
  start(o);
  EXPECT_EQ(post("/ae/ad", "{}").substr(0, 4), "500|");
  EXPECT_EQ(post("/ae/ad", "{}").substr(0, 4), "500|");
  EXPECT_EQ(post("/ae/ad", "{}").substr(0, 4), "200|");
  // The control path does at run time what the options did at the start: one 502, after which the
  // next post gets 200 again.
  auto told = client->Post("/control/errors", httplib::Params{{"status", "502"}, {"count", "1"}});
  ASSERT_TRUE(told);
  EXPECT_EQ(told->status, 200);
  EXPECT_EQ(post("/as/login/v2", "{}").substr(0, 4), "502|");
  EXPECT_EQ(post("/as/login/v2", "{}").substr(0, 4), "200|");
  // A count of -1 sets no limit: the 503s go on until answerErrors(0, 0) ends them.
  server->answerErrors(503, -1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(post("/ae/event", "{}").substr(0, 4), "503|");
  server->answerErrors(0, 0);
  EXPECT_EQ(post("/ae/event", "{}").substr(0, 4), "200|");
  auto refused = client->Post("/control/errors", httplib::Params{{"status", "200"}});
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->status, 400);
  // The posts add up to 3 + 2 + 3 + 1 = 9, so requests answered with an error are kept as well.
  EXPECT_EQ(server->requests().size(), 9u) << "control requests are not stored";
}

TEST_F(AnalyticsServerTest, BadOptionsRefuseToStart) {
  struct Case {
    const char* appData;
    int errorStatus;
    const char* reason;
  };
  // "[1]" is valid JSON but no object, and "{" does not parse; 200 is no error and 700 is beyond
  // the HTTP status range. The message is searched for the reason so that a refusal on other
  // grounds does not pass.
  for (const Case& c : {Case{"[1]", 0, "app data"},
                        {"{", 0, "app data"},
                        {"", 200, "status"},
                        {"", 700, "status"}}) {
    AnalyticsServerOptions o;
    o.appData = c.appData;
    o.errorStatus = c.errorStatus;
    std::string error;
    EXPECT_EQ(AnalyticsServer::start(o, 0, error), nullptr);
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
  }
}

TEST_F(AnalyticsServerTest, APageFolderIsServedOnTheSamePortAsTheProtocol) {
  std::filesystem::create_directories(std::filesystem::path(dir) / "page");
  std::ofstream(std::filesystem::path(dir) / "page" / "game.wasm") << "\0asm";
  AnalyticsServerOptions o;
  o.pageDir = dir + "/page";
  start(o);
  auto file = client->Get("/game.wasm");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->status, 200);
  EXPECT_EQ(file->get_header_value("Content-Type"), "application/wasm")
      << "browsers compile WebAssembly while it downloads only with its own type";
  // A path that climbs out of the page folder is answered as not found.
  EXPECT_EQ(client->Get("/../analytics_server_test.cpp")->status, 404);
  EXPECT_EQ(post("/as/login/v2", R"({"uid": 0})").substr(0, 4), "200|");

  std::string error;
  AnalyticsServerOptions missing;
  missing.pageDir = dir + "/no-such-folder";
  EXPECT_FALSE(AnalyticsServer::start(missing, 0, error));
  EXPECT_NE(error.find("no-such-folder"), std::string::npos) << error;
}

// The body of a gzip stream, or "not gzip".
std::string gunzip(const std::string& gz) {
  z_stream z{};
  // 15 is the largest window, and adding 16 makes zlib accept only the gzip format, so a bare zlib
  // stream fails here.
  if (inflateInit2(&z, 15 + 16) != Z_OK) return "not gzip";
  std::string out;
  char buf[65536];
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gz.data()));
  z.avail_in = static_cast<uInt>(gz.size());
  int rc = Z_OK;
  // Each round unpacks up to 65536 bytes and appends only those produced. The loop ends at the
  // stream's end or on an error; input that is cut short stops making progress and gives an error
  // code too, so only a complete stream returns its text.
  while (rc == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(buf);
    z.avail_out = sizeof buf;
    rc = inflate(&z, Z_NO_FLUSH);
    out.append(buf, sizeof buf - z.avail_out);
  }
  inflateEnd(&z);
  return rc == Z_STREAM_END ? out : "not gzip";
}

TEST_F(AnalyticsServerTest, WebAssemblyAndBundlesGoGzippedToAClientThatTakesGzip) {
  std::filesystem::path page = std::filesystem::path(dir) / "page";
  std::filesystem::create_directories(page / "StreamingAssets");
  std::string module;
  // Only 97 different pieces repeat until 200000 bytes are reached, so this text compresses very
  // well.
  for (int i = 0; module.size() < 200000; ++i) module += "(func $f" + std::to_string(i % 97) + ")";
  // Bytes that do not compress: a bundle of deflated entries is like this.
  std::string noise;
  // A fixed seed gives the same bytes on every run. The unsigned multiplication wraps at 32 bits,
  // and the shift takes the top byte of each new value.
  uint32_t x = 12345;
  for (int i = 0; i < 100000; ++i) noise += static_cast<char>((x = x * 1103515245 + 12345) >> 24);
  std::ofstream(page / "game.wasm", std::ios::binary) << module;
  std::ofstream(page / "StreamingAssets" / "levels", std::ios::binary) << module;
  std::ofstream(page / "StreamingAssets" / "sounds", std::ios::binary) << noise;
  AnalyticsServerOptions o;
  o.pageDir = page.string();
  start(o);
  // Without this the client could unpack the body itself, and the checks below would not see the
  // bytes as they were sent.
  client->set_decompress(false);

  // `content` is a reference, so `module` and `noise` must outlive the table. A weight of q=0
  // refuses gzip and "*" allows it; the sounds file goes out plain even to a client that takes
  // gzip, as its noise does not shrink.
  struct Case {
    const char* path;
    const char* acceptEncoding;
    bool gzipped;
    const std::string& content;
    const char* type;
  } cases[] = {
      {"/game.wasm", "gzip, deflate, br", true, module, "application/wasm"},
      {"/game.wasm", "", false, module, "application/wasm"},
      {"/game.wasm", "deflate, gzip;q=0", false, module, "application/wasm"},
      {"/game.wasm", "*", true, module, "application/wasm"},
      {"/StreamingAssets/levels", "gzip", true, module, "application/octet-stream"},
      {"/StreamingAssets/sounds", "gzip", false, noise, "application/octet-stream"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " for Accept-Encoding \"" + c.acceptEncoding + "\"");
    httplib::Headers headers;
    if (*c.acceptEncoding) headers.emplace("Accept-Encoding", c.acceptEncoding);
    auto res = client->Get(c.path, headers);
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->get_header_value("Content-Type"), c.type);
    EXPECT_EQ(res->get_header_value("Vary"), "Accept-Encoding")
        << "a cache between must not hand the gzip form to a client that does not take it";
    EXPECT_EQ(res->get_header_value("Content-Encoding"), c.gzipped ? "gzip" : "");
    if (c.gzipped) {
      EXPECT_LT(res->body.size(), c.content.size() / 2);
      // Compared inside EXPECT_TRUE, so a mismatch does not print bodies of hundreds of thousands
      // of bytes.
      EXPECT_TRUE(gunzip(res->body) == c.content);
    } else {
      EXPECT_TRUE(res->body == c.content);
    }
  }

  // A rebuilt file is sent as it is now, not as it was compressed before.
  std::string rebuilt = module + module;
  // The loop above has already fetched this file gzipped; a compressed form kept from then would
  // unpack to one `module`, not two.
  std::ofstream(page / "game.wasm", std::ios::binary) << rebuilt;
  auto res = client->Get("/game.wasm", {{"Accept-Encoding", "gzip"}});
  ASSERT_TRUE(res);
  EXPECT_TRUE(gunzip(res->body) == rebuilt);
}

TEST(AcceptsGzip, ReadsTheCodingsAndTheirWeights) {
  // Coding names match in any letter case but only as whole words, so "GZIP" passes and "gzipped"
  // does not. A low weight such as 0.5 still accepts, while an explicit gzip weight of zero beats
  // a "*" that follows it.
  struct Case {
    const char* header;
    bool accepted;
  } cases[] = {
      {"gzip", true},
      {"gzip, deflate, br", true},
      {"br;q=1.0, GZIP;q=0.5", true},
      {"x-gzip", true},
      {"*", true},
      {"", false},
      {"deflate, br", false},
      {"gzip;q=0", false},
      {"gzip; q=0.000, *", false},
      {"identity", false},
      {"*;q=0", false},
      {"gzipped", false},
  };
  for (const Case& c : cases) EXPECT_EQ(acceptsGzip(c.header), c.accepted) << c.header;
}

TEST(GzipOf, GivesAStreamThatInflatesToTheData) {
  // Empty data must still give a complete stream, and 100000 bytes exceed gunzip's 65536-byte
  // buffer, so its loop has to run more than once.
  for (std::string data : {std::string(), std::string("a"), std::string(100000, 'z')})
    EXPECT_TRUE(gunzip(gzipOf(data)) == data) << data.size() << " bytes";
}

}  // namespace
}  // namespace flushline::tools

namespace flushline::tools {
namespace {

TEST(AnalyticsServerPort, ASecondServerOnATakenPortRefusesToStart) {
  std::string error;
  auto first = AnalyticsServer::start({}, 0, error);
  ASSERT_TRUE(first) << error;
  // `first` has to stay alive here, as it is what holds the port.
  auto second = AnalyticsServer::start({}, first->port(), error);
  EXPECT_EQ(second, nullptr) << "both listen on one port";
  EXPECT_EQ(error,
            "cannot listen on 127.0.0.1:" + std::to_string(first->port()) + " (is it in use?)");
}

TEST(AnalyticsServerPort, TheToolSaysSoInOneLineAndEndsWithCodeOne) {
  std::string error;
  auto first = AnalyticsServer::start({}, 0, error);
  ASSERT_TRUE(first) << error;
  // popen passes on standard output only; 2>&1 adds the error output, so the message is caught
  // whichever stream it uses.
  std::string command =
      std::string(ANALYTICS_SERVER_BIN) + " --port " + std::to_string(first->port()) + " 2>&1";
  FILE* out = popen(command.c_str(), "r");
  ASSERT_TRUE(out);
  std::string text;
  char buffer[512];
  while (size_t n = fread(buffer, 1, sizeof buffer, out)) text.append(buffer, n);
  // pclose waits for the tool and returns a wait status, not the exit code, hence WIFEXITED before
  // WEXITSTATUS: a tool killed by a signal must not count as ending with 1.
  int status = pclose(out);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status << ": " << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  EXPECT_NE(text.find("in use"), std::string::npos) << text;
}

}  // namespace
}  // namespace flushline::tools
