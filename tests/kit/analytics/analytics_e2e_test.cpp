// The mini-game flavour end to end against the local analytics server on 127.0.0.1: the login
// with the platform's code, the server configuration, level and custom events, and the ad-event
// queue flushed every 10 s of frame time, retried while the server answers errors. Bodies are
// compared as the server captured them.
#include <gtest/gtest.h>

#include "engine/net/form_encoding.h"
#include "kit/analytics/level_status.h"
#include "kit/core/lm_constant.h"
#include "tests/kit/core/wechat_fixture.h"

namespace kit::test {
namespace {

using Json = nlohmann::ordered_json;

class WeChatAnalytics : public WeChatKitTest {
 protected:
  /// The static parameters as the wire writes them, after a login gave uid 5000.
  std::string statics() const {
    return R"("app_id":"app-7","sdk_version":"1.0.6","app_type":3,"country":"CN","uuid":")" +
           fl::StoredSettings::current().getString(LmConstant::ST_KEY_UUID) +
           R"(","uid":5000,"is_aes":false,"channel":"wechat","app_version":"2.0.1",)"
           R"("bep_app_id":"wx1")";
  }
  /// Waits until the server holds `n` requests and the kit has taken the last answer.
  std::vector<flushline::tools::ReceivedRequest> waitForRequests(size_t n) {
    waitUntil([&] { return server->requests().size() >= n && !LmGameAnalytics::isProcessQueue; });
    settle();
    return server->requests();
  }
  /// A few frames of real time for completions still under way.
  void settle() {
    for (int i = 0; i < 50; ++i) {
      world.step(0);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  std::vector<std::string> pathsFrom(size_t first) {
    std::vector<std::string> out;
    auto all = server->requests();
    for (size_t i = first; i < all.size(); ++i) out.push_back(all[i].path);
    return out;
  }
};

TEST_F(WeChatAnalytics, LoginTakesTheCodeAndTheServerConfiguration) {
  fl::SimulatedWeChatOptions o;
  o.loginCode = "wx-code-1";
  startWeChat(R"({"show_log_to_console": true, "reward_video_pos_id": "unit-9"})", o);
  auto requests = server->requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, "/as/login/v2");
  std::string uuid = fl::StoredSettings::current().getString(LmConstant::ST_KEY_UUID);
  std::string expected =
      R"({"app_id":"app-7","sdk_version":"1.0.6","app_type":3,"country":"CN","uuid":")" + uuid +
      R"(","uid":-1,"is_aes":false,"channel":"wechat","app_version":"2.0.1","bep_app_id":"wx1",)"
      R"("device_model":"Desktop","device_manufactory":"","screen_height":1920,)"
      R"("screen_width":1080,"language":"zh_CN","os":"devtools","os_version_release":"10",)"
      R"("benchmarkLevel":1,"wx_code":"wx-code-1"})";
  EXPECT_EQ(requests[0].data, expected);
  EXPECT_EQ(requests[0].body, fl::formEncode({{"data", expected}}));
  EXPECT_EQ(fl::StoredSettings::current().getInt(LmConstant::ST_KEY_UID, 0), 5000);
  EXPECT_EQ(LmUtils::getConfigStrValue("reward_video_pos_id", ""), "unit-9");
  EXPECT_GE(LmGameAnalytics::eventAdTaskTimer, 0) << "the login started the flush";
}

TEST_F(WeChatAnalytics, LevelAndCustomEventsGoOutAtOnceWithTheirExactBodies) {
  startWeChat(R"({"show_log_to_console": true})");
  nowMs = 1'700'000'123'456;
  LmGameAnalytics::GameStart(3);
  LmGameAnalytics::GameWin(3);
  LmGameAnalytics::GameFail(304);
  LmGameAnalytics::EventWithNameAndIntValue("coins", 2);
  LmGameAnalytics::EventWithNameAndstringValue("skin", "男");
  LmGameAnalytics::EventWithNameAndJsonValue("pick", Json{{"id", 4}});
  LmGameAnalytics::EventWithName("menu");
  auto requests = waitForRequests(8);
  ASSERT_EQ(requests.size(), 8u);
  std::string t = "1700000123456";
  std::vector<std::pair<std::string, std::string>> expected = {
      {"/ae/glevel", R"({"level_id":3,"status":1,"time":)" + t + "," + statics() + "}"},
      {"/ae/glevel", R"({"level_id":3,"status":2,"time":)" + t + "," + statics() + "}"},
      {"/ae/glevel", R"({"level_id":304,"status":3,"time":)" + t + "," + statics() + "}"},
      {"/ae/event",
       R"({"event_key":"coins","event_type":2,"event_value":2.0,"event_value_type":1,)" +
           statics() + "}"},
      {"/ae/event", R"({"event_key":"skin","event_type":2,"event_value":"\u7537",)"
                    R"("event_value_type":2,)" +
                        statics() + "}"},
      {"/ae/event", R"({"event_key":"pick","event_type":2,"event_value":"{\"id\":4}",)"
                    R"("event_value_type":3,)" +
                        statics() + "}"},
      {"/ae/event",
       R"({"event_key":"menu","event_type":2,"event_value_type":0,)" + statics() + "}"},
  };
  // Requests run side by side; compare them as a set of (path, body).
  std::vector<std::pair<std::string, std::string>> got;
  for (size_t i = 1; i < requests.size(); ++i) got.push_back({requests[i].path, requests[i].data});
  std::sort(got.begin(), got.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(got, expected);
  EXPECT_TRUE(log.has("I:[LmCommon]:GameWin #level=3"));
  EXPECT_TRUE(log.has("I:[LmCommon]:结算显示插屏广告！"));
  EXPECT_TRUE(log.contains("I:[LmCommon]:上报关卡事件成功:"));
  EXPECT_TRUE(log.contains("I:[LmCommon]:上报自定义事件成功:"));
}

TEST_F(WeChatAnalytics, AdEventsFlushEveryTenSecondsAndRetryWithoutLossOrDuplication) {
  startWeChat(R"({"show_log_to_console": true, "reward_video_pos_id": "unit-9"})");
  size_t loginRequests = server->requests().size();
  // The video's REQUEST is queued at server init; its load comes half a second later.
  seconds(0.5f);
  ASSERT_EQ(queuedStatuses(), (std::vector<int>{0, 1}));
  std::vector<std::string> firstBatch;
  for (auto& e : LmGameAnalytics::eventAdList) firstBatch.push_back(e.toJsonData().dump());

  server->answerErrors(503, 2);
  seconds(9.25f);
  EXPECT_EQ(server->requests().size(), loginRequests) << "nothing before 10 s";
  seconds(0.25f);
  waitForRequests(loginRequests + 1);
  EXPECT_EQ(queuedStatuses(), (std::vector<int>{0, 1})) << "a failed batch is kept";
  EXPECT_TRUE(log.has("I:[LmCommon]:[DnAnalytics] --- 上报广告事件队列失败！"));

  // A newer event joins the retry.
  manager().showReardVideoAd(nullptr);
  seconds(0.25f);
  ASSERT_EQ(queuedStatuses(), (std::vector<int>{0, 1, 3}));
  seconds(9.75f);
  waitForRequests(loginRequests + 2);
  // The close came with no callback pending (no reward event); the next video then loaded.
  EXPECT_EQ(queuedStatuses(), (std::vector<int>{0, 1, 3, 1}));
  seconds(10);
  auto requests = waitForRequests(loginRequests + 3);
  ASSERT_EQ(requests.size(), loginRequests + 3);
  EXPECT_TRUE(log.has("I:[LmCommon]:[DnAnalytics] --- 上报广告事件队列成功!"));
  EXPECT_TRUE(LmGameAnalytics::eventAdList.empty()) << "exactly the sent records left";
  std::vector<std::string> paths = pathsFrom(loginRequests);
  EXPECT_EQ(paths, (std::vector<std::string>(3, "/ae/ad")));
  // Every try carried the same oldest records first, the retry the newer one as well.
  Json first = Json::parse(requests[loginRequests].data);
  Json third = Json::parse(requests[loginRequests + 2].data);
  Json firstRecords = Json::parse(first["ad_data"].get<std::string>());
  Json thirdRecords = Json::parse(third["ad_data"].get<std::string>());
  ASSERT_EQ(firstRecords.size(), 2u);
  ASSERT_EQ(thirdRecords.size(), 4u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(firstRecords[i].dump(), firstBatch[i]);
    EXPECT_EQ(thirdRecords[i].dump(), firstBatch[i]);
  }
  EXPECT_EQ(thirdRecords[2]["ad_status"], 3);
  EXPECT_EQ(
      requests[loginRequests].data, "{" + statics() + R"(,"ad_data":")" + [&] {
        std::string inner = "[" + firstBatch[0] + "," + firstBatch[1] + "]";
        std::string escaped;
        for (char c : inner) escaped += c == '"' ? std::string("\\\"") : std::string(1, c);
        return escaped;
      }() + "\"}");
  seconds(10);
  settle();
  EXPECT_EQ(server->requests().size(), loginRequests + 3) << "an empty queue sends nothing";
}

TEST_F(WeChatAnalytics, FailedLoginStillInitialisesButNeverFlushes) {
  fl::SimulatedWeChatOptions o;
  o.loginFails = true;
  flushline::tools::AnalyticsServerOptions so;
  so.errorStatus = 500;
  so.errorCount = -1;
  std::string error;
  server = flushline::tools::AnalyticsServer::start(so, 0, error);
  ASSERT_TRUE(server) << error;
  ASSERT_TRUE(LmGameAnalytics::setMainUrl(server->baseUrl()));
  platform = std::make_shared<fl::SimulatedWeChatPlatform>(o);
  fl::wechat::install(platform);
  fl::SimulatedWeChatPlatform::attach(platform, world);
  startKit();
  waitUntil([] { return LmUtils::commonIsInit; });
  ASSERT_TRUE(LmUtils::commonIsInit);
  Json login = Json::parse(server->requests().at(0).data);
  EXPECT_FALSE(login.contains("wx_code")) << "a failed platform login sends no code";
  EXPECT_TRUE(log.has("E:[LmCommon]:微信拉取服务器配置失败"));
  EXPECT_EQ(LmGameAnalytics::eventAdTaskTimer, -1);
  EXPECT_EQ(LmGameAnalytics::eventAdList.size(), 1u) << "the video's request is queued";
  seconds(30);
  settle();
  EXPECT_EQ(server->requests().size(), 1u);
}

// A kit reset while the platform's SDK init or login is still under way: the late answers find
// the tool gone and are dropped, so no login goes out and server init never comes.
TEST_F(WeChatAnalytics, KitResetBeforeThePlatformAnswersSendsNoLogin) {
  for (float resetAfter : {0.5f, 1.5f}) {  // before SDK init answers (1 s), before the login (2 s)
    SCOPED_TRACE(resetAfter);
    std::string error;
    server = flushline::tools::AnalyticsServer::start({}, 0, error);
    ASSERT_TRUE(server) << error;
    ASSERT_TRUE(LmGameAnalytics::setMainUrl(server->baseUrl()));
    fl::SimulatedWeChatOptions o;
    o.callDelay = 1;
    platform = std::make_shared<fl::SimulatedWeChatPlatform>(o);
    fl::wechat::install(platform);
    fl::SimulatedWeChatPlatform::attach(platform, world);
    startKit();
    seconds(resetAfter);
    ASSERT_EQ(platform->pendingEvents(), 1u);
    LmUtils::resetKit();
    seconds(3);
    settle();
    EXPECT_EQ(platform->pendingEvents(), 0u);
    EXPECT_TRUE(server->requests().empty());
    EXPECT_FALSE(LmUtils::commonIsInit);
    EXPECT_TRUE(log.contains("after the mini-game tool was destroyed; ignored"));
    log.lines.clear();
  }
}

}  // namespace
}  // namespace kit::test
