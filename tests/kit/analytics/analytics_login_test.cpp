// Analytics login and transport end to end against local servers on 127.0.0.1: the exact wire
// body, the stored ids, the server configuration, and failures.
#include <gtest/gtest.h>
#include <httplib.h>

#include <mutex>
#include <thread>

#include "engine/net/form_encoding.h"
#include "engine/storage/stored_settings.h"
#include "kit/analytics/lm_game_analytics.h"
#include "kit/core/lm_common_config.h"
#include "kit/core/lm_constant.h"
#include "tests/kit/core/kit_fixture.h"
#include "tools/analytics-server/analytics_server.h"

namespace kit::test {
namespace {

using Json = nlohmann::ordered_json;

// The login body is built from these values: app-7, wx1 and 2.0.1 come back in expectedWire(). The
// key only_local appears in none of the server configurations used below, so finding it after a
// login means the local configuration is still in force.
const char* kConfig = R"({"other": {"dn_app_id": "app-7"},
  "wechat": {"app_id": "wx1", "banner_configs": [], "version": "2.0.1", "reward_video_pos_id": "",
             "interstitial_configs": [], "only_local": 5}})";

class AnalyticsLogin : public KitTest {
 protected:
  // The store, the platform and the configuration file must be in place before startKit(). The
  // recording tool goes in after it and supplies the device information for the logins the tests
  // make.
  AnalyticsLogin() {
    fl::StoredSettings::open(dir() + "/data");
    fl::application::setPlatform(fl::RuntimePlatform::WeChat);
    writeConfig(kConfig);
    startKit();  // no WeChat platform: the start-up login stops at the device information
    useRecordingTool();
  }
  // The store and the main address are static state that outlives the fixture, so both are put
  // back here. Otherwise the next test would inherit the address of a server that has already
  // gone.
  ~AnalyticsLogin() override {
    fl::StoredSettings::closeCurrent();
    LmGameAnalytics::setMainUrl("https://analytics.flushline.example/");
  }
  // Points the kit at the new server only once it has started. A failed start records a test
  // failure, leaves the address alone and returns null. The caller keeps the pointer for as long
  // as it needs the server running.
  std::unique_ptr<flushline::tools::AnalyticsServer> startServer(
      flushline::tools::AnalyticsServerOptions o = {}) {
    std::string error;
    auto server = flushline::tools::AnalyticsServer::start(std::move(o), 0, error);
    EXPECT_TRUE(server) << error;
    if (server) {
      EXPECT_TRUE(LmGameAnalytics::setMainUrl(server->baseUrl()));
    }
    return server;
  }
  /// Logs in and steps frames until the callback ran; returns (ok, text) as "1:text".
  std::string loginAndWait() {
    std::vector<std::string> got;
    LmGameAnalytics::login(
        [&](bool ok, std::string text) { got.push_back(std::to_string(ok) + ":" + text); });
    // Up to 1000 frames with a 2 ms sleep each give the transfer at least two seconds of real
    // time. A login that never calls back uses up the whole wait and yields "none".
    for (int i = 0; i < 1000 && got.empty(); ++i) {
      world.step(fl::FrameClock::kFixedStep);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_LE(got.size(), 1u);
    return got.empty() ? "none" : got[0];
  }
  /// The login object the kit sends for this store and tool.
  static std::string expectedWire(const std::string& uuid, int uid) {
    // The language escapes sit in a raw string, so the body must hold the literal backslash
    // sequences with upper-case hex digits rather than UTF-8 bytes. The height must likewise keep
    // its ".0".
    return R"({"app_id":"app-7","sdk_version":"1.0.6","app_type":3,"country":"CN","uuid":")" +
           uuid + R"(","uid":)" + std::to_string(uid) +
           R"(,"is_aes":false,"channel":"wechat","app_version":"2.0.1","bep_app_id":"wx1",)"
           R"("device_model":"Desk","language":"\u4E2D\u6587","screen_height":1920.0})";
  }
  fl::StoredSettings& store() { return fl::StoredSettings::current(); }
};

TEST_F(AnalyticsLogin, FirstAndSecondRunSendTheExactBodyAndKeepTheIds) {
  flushline::tools::AnalyticsServerOptions o;
  o.appData = R"({"show_log_to_console": true, "banner_refresh_time": 20})";
  o.firstUid = 4242;
  auto server = startServer(o);
  std::string answer = loginAndWait();
  // Only the outcome prefix is compared, because the rest of the string is the server's answer
  // text.
  EXPECT_EQ(answer.substr(0, 2), "1:");
  std::string uuid = store().getString(LmConstant::ST_KEY_UUID);
  ASSERT_EQ(uuid.size(), 32u);
  auto requests = server->requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, "/as/login/v2");
  EXPECT_EQ(requests[0].contentType, "application/x-www-form-urlencoded");
  // No uid is stored before the first login, so the body carries -1.
  EXPECT_EQ(requests[0].data, expectedWire(uuid, -1));
  EXPECT_EQ(requests[0].body, fl::formEncode({{"data", expectedWire(uuid, -1)}}))
      << "one form field \"data\", nothing else";
  EXPECT_EQ(store().getInt(LmConstant::ST_KEY_UID, 0), 4242);
  EXPECT_EQ(LmUtils::getConfigIntValue("banner_refresh_time", -1), 20);
  EXPECT_EQ(LmUtils::getConfigIntValue("only_local", -1), -1) << "the server object replaced it";
  EXPECT_TRUE(LmUtils::show_log_to_console);

  // The next run of the app: a fresh kit, the same store.
  LmUtils::resetKit();
  startKit();
  useRecordingTool();
  EXPECT_EQ(loginAndWait().substr(0, 2), "1:");
  requests = server->requests();
  ASSERT_EQ(requests.size(), 2u);
  // The same uuid and the uid 4242 from the first answer show that both ids were read back from
  // the store, not created again.
  EXPECT_EQ(requests[1].data, expectedWire(uuid, 4242));
}

TEST_F(AnalyticsLogin, ServerErrorKeepsTheLocalConfigurationAndStoresNothing) {
  flushline::tools::AnalyticsServerOptions o;
  o.appData = R"({"banner_refresh_time": 20})";
  o.errorStatus = 503;
  o.errorCount = -1;
  auto server = startServer(o);
  LmUtils::commonIsInit = LmUtils::show_log_to_console = true;  // let Info lines through
  // An HTTP error reaches the callback as ok = false with the status as its text, unlike a refused
  // answer body, which still arrives with ok = true.
  EXPECT_EQ(loginAndWait(), "0:HTTP 503");
  EXPECT_TRUE(log.has("I:[LmCommon]:[DnAnalytics] --- 登录失败!"));
  EXPECT_FALSE(store().hasKey(LmConstant::ST_KEY_UID));
  EXPECT_EQ(LmUtils::getConfigIntValue("only_local", -1), 5);
  EXPECT_EQ(server->requests().size(), 1u);
}

/// A server on 127.0.0.1 that answers every login with a scripted body.
class ScriptedServer {
 public:
  // The handler is registered and the port bound before the thread starts listening, so port_ is
  // already known to baseUrl(). The constructor returns only when the server is running, so a test
  // can log in at once.
  ScriptedServer() {
    server_.Post("/as/login/v2", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      res.set_content(answer_, "application/json");
    });
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // stop() makes listen_after_bind() return, which lets join() finish. Destroying a thread that is
  // still joinable would terminate the program.
  ~ScriptedServer() {
    server_.stop();
    thread_.join();
  }
  // The handler runs on a server thread while the test sets the next answer, so both sides take
  // the mutex.
  void answer(std::string body) {
    std::lock_guard lock(mutex_);
    answer_ = std::move(body);
  }
  std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  httplib::Server server_;
  std::mutex mutex_;
  std::string answer_;
  int port_ = 0;
  std::thread thread_;
};

TEST_F(AnalyticsLogin, AnswersAreTakenOnlyWithCodeZero) {
  ScriptedServer server;
  ASSERT_TRUE(LmGameAnalytics::setMainUrl(server.baseUrl()));
  struct Case {
    const char* answer;
    int storedUid;  // -1: none stored
    int bannerRefresh;
  };
  // The string "0" counts as code zero and the string "77" as a uid, while a missing code is
  // refused. A null app_data keeps the local configuration although the uid is stored. 99999999999
  // does not fit a 32-bit int, so no uid is stored.
  const Case cases[] = {
      {R"({"code": 1, "data": {"uid": 9}, "app_data": {"banner_refresh_time": 7}})", -1, -1},
      {"not json", -1, -1},
      {R"([0])", -1, -1},
      {R"({"data": {"uid": 9}})", -1, -1},
      {R"({"code": "0", "data": {"uid": "77"}})", 77, -1},
      {R"({"code": 0})", -1, -1},
      {R"({"code": 0, "data": {"uid": 5}, "app_data": null})", 5, -1},
      {R"({"code": 0, "data": {"uid": 6}, "app_data": {"banner_refresh_time": 7}})", 6, 7},
      {R"({"code": 0, "data": {"uid": 99999999999}})", -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // Each case starts with an empty store and a fresh local configuration, so a uid or refresh
    // time taken in one case cannot satisfy the next.
    store().deleteAll();
    LmUtils::replaceConfig(Json::parse(R"({"only_local": 5})"));
    server.answer(c.answer);
    EXPECT_EQ(loginAndWait(), std::string("1:") + c.answer) << "the transport outcome";
    EXPECT_EQ(store().getInt(LmConstant::ST_KEY_UID, -1), c.storedUid);
    EXPECT_EQ(LmUtils::getConfigIntValue("banner_refresh_time", -1), c.bannerRefresh);
    // An accepted app_data replaces the whole configuration. With refresh time 7, only_local must
    // be gone; where -1 is expected, it must still be there.
    EXPECT_EQ(LmUtils::checkConfigHashKey("only_local"), c.bannerRefresh == -1);
  }
}

// The uid and the refresh time lie outside the deep part and would be valid alone, yet neither is
// taken: the answer is refused as a whole.
TEST_F(AnalyticsLogin, ADeeplyNestedAnswerIsRefusedWithOneLineAndChangesNothing) {
  ScriptedServer server;
  ASSERT_TRUE(LmGameAnalytics::setMainUrl(server.baseUrl()));
  LmUtils::replaceConfig(Json::parse(R"({"only_local": 5})"));
  std::string answer = R"({"code": 0, "data": {"uid": 6}, "app_data": {"banner_refresh_time": 7,)"
                       R"( "unrelated": )" +
                       std::string(60000, '[') + std::string(60000, ']') + "}}";
  server.answer(answer);
  // Earlier lines are dropped so that the refusal found below must come from this login.
  log.lines.clear();
  EXPECT_EQ(loginAndWait().substr(0, 2), "1:") << "the transport itself succeeded";
  EXPECT_FALSE(store().hasKey(LmConstant::ST_KEY_UID));
  EXPECT_EQ(LmUtils::getConfigIntValue("only_local", -1), 5);
  EXPECT_FALSE(LmUtils::checkConfigHashKey("banner_refresh_time"));
  EXPECT_TRUE(log.has("E:Login answer refused: nested deeper than 64 levels"));
}

// Covers a tool that reports failure and then no tool at all. The callback never runs in either
// case, so both calls wait out the full frame loop.
TEST_F(AnalyticsLogin, FailedDeviceInformationEndsTheLoginSilently) {
  auto server = startServer();
  LmUtils::commonIsInit = LmUtils::show_log_to_console = true;
  tool->deviceInfoOk = false;
  EXPECT_EQ(loginAndWait(), "none");
  LmUtils::lmTool.reset();
  EXPECT_EQ(loginAndWait(), "none");
  EXPECT_TRUE(server->requests().empty());
  EXPECT_TRUE(log.has("I:[LmCommon]:[DnAnalytics] --- 获取设备信息失败"));
}

TEST_F(AnalyticsLogin, EditorAnswersAtOnceWithoutARequest) {
  auto server = startServer();
  fl::application::setPlatform(fl::RuntimePlatform::Editor);
  std::vector<std::string> got;
  LmGameAnalytics::login(
      [&](bool ok, std::string text) { got.push_back(std::to_string(ok) + text); });
  // Checked before any frame is stepped: the callback must run inside login() itself, with ok =
  // true and an empty text.
  EXPECT_EQ(got, std::vector<std::string>{"1"});
  world.step(0.1f);
  EXPECT_TRUE(server->requests().empty());
}

TEST_F(AnalyticsLogin, SwitchFollowsPlatformAndAppId) {
  struct Case {
    fl::RuntimePlatform platform;
    const char* appId;
    bool expected;
    const char* line;
  };
  using P = fl::RuntimePlatform;
  // The editor is refused even with an app id, Android passes without one, and WeChat needs one.
  for (const Case& c : {Case{P::Editor, "app-7", false, "测试模式下，不进行服务器上报！"},
                        Case{P::Android, "", true, ""}, Case{P::WeChat, "app-7", true, ""},
                        Case{P::WeChat, "", false, "dn_app_id 未配置，不进行上报！"}}) {
    SCOPED_TRACE(c.line);
    fl::application::setPlatform(c.platform);
    // Logging is switched on so that an empty log in the passing cases means nothing was written,
    // not that lines were filtered out.
    LmUtils::commonIsInit = LmUtils::show_log_to_console = true;
    LmUtils::config->otherConfig->dn_app_id = c.appId;
    log.lines.clear();
    EXPECT_EQ(LmGameAnalytics::checkSwitch(), c.expected);
    if (*c.line) {
      EXPECT_TRUE(log.has(std::string("I:[LmCommon]:[DnAnalytics] --- ") + c.line));
    } else {
      EXPECT_TRUE(log.lines.empty());
    }
  }
}

TEST_F(AnalyticsLogin, AddressesEndInTheirPathsAndOnlyWebAddressesAreTaken) {
  ASSERT_TRUE(LmGameAnalytics::setMainUrl("http://127.0.0.1:9/"));
  EXPECT_EQ(LmGameAnalytics::LOGIN_URL(), "http://127.0.0.1:9/as/login/v2");
  EXPECT_EQ(LmGameAnalytics::EVENT_AD_URL(), "http://127.0.0.1:9/ae/ad");
  EXPECT_EQ(LmGameAnalytics::EVENT_URL(), "http://127.0.0.1:9/ae/event");
  EXPECT_EQ(LmGameAnalytics::EVENT_LEVEL_URL(), "http://127.0.0.1:9/ae/glevel");
  // The refused forms include an empty string, other schemes, a missing final slash, a query that
  // itself ends in a slash, and a space in the host. Each refusal must leave the previous address
  // in use.
  for (const char* bad : {"", "ftp://host/", "file:///etc/", "https://host", "https://h/?x=/",
                          "https://h /", "javascript:alert(1)/"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(LmGameAnalytics::setMainUrl(bad));
    EXPECT_EQ(LmGameAnalytics::MAIN_URL(), "http://127.0.0.1:9/");
  }
}

}  // namespace
}  // namespace kit::test
