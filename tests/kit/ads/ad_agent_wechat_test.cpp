// The mini-game ad agent: rewarded videos through the platform's object, with their ad events
// and callback texts; the hooks' share of banners and icons.
#include <gtest/gtest.h>

#include "kit/ads/lm_ad_agent_wechat.h"
#include "tests/kit/core/wechat_fixture.h"

namespace kit::test {
namespace {

using Json = nlohmann::ordered_json;

/// The journal of one reward callback: "ok" or "fail:" + text per invocation.
struct Outcome {
  std::vector<std::string> calls;
  // Both functions capture this object, so an Outcome must outlive the callback it hands out.
  // Successes and failures go into one list, which shows their order and any repeat.
  RewardVideoCallBackPtr callBack() {
    return std::make_shared<RewardVideoCallBack>(
        [this] { calls.push_back("ok"); }, [this](std::string t) { calls.push_back("fail:" + t); });
  }
};

/// The queued events as (status, ad_info JSON) texts.
std::vector<std::string> queued() {
  // Reads the queue without emptying it, so it can be called several times in a test, and checks
  // on the way that each event has ad type 3.
  std::vector<std::string> out;
  for (const EventAdInfo& e : LmGameAnalytics::eventAdList) {
    // The ordered JSON type keeps keys in the order they were added, which makes the dumped text
    // comparable.
    Json j = e.toJsonData();
    out.push_back(std::to_string(static_cast<int>(e.adStatus)) + " " + j["ad_info"].dump());
    EXPECT_EQ(j["ad_type"], 3);
  }
  return out;
}

// Settings without the outer braces, which the tests add when they build the configuration.
const char* kShowLog = R"("show_log_to_console": true, "reward_video_pos_id": "unit-9")";

using WeChatAgent = WeChatKitTest;

TEST_F(WeChatAgent, VideoIsMadeAtServerInitFromTheServerConfiguration) {
  startWeChat(std::string("{") + kShowLog + "}");
  EXPECT_NE(dynamic_cast<LmAdAgentWechat*>(manager().agent()), nullptr);
  auto& calls = platform->calls();
  auto at = std::find(calls.begin(), calls.end(), R"(createRewardedVideoAd("unit-9"))");
  ASSERT_NE(at, calls.end());
  // The three handlers must be attached straight after the object is made, in this order, with no
  // other platform call in between.
  EXPECT_EQ(std::vector<std::string>(at + 1, at + 4),
            (std::vector<std::string>{"rewardedVideoAd.onError()", "rewardedVideoAd.onClose()",
                                      "rewardedVideoAd.onLoad()"}));
  EXPECT_EQ(queued(), std::vector<std::string>{R"(0 {"adId":"unit-9"})"});
  EXPECT_TRUE(log.has("I:[LmCommon]:ad_location_configs:no value"));
  // Status 0 was queued when the video was requested. Half a second lets the simulated load
  // answer, which adds status 1.
  seconds(0.5f);
  EXPECT_EQ(queued().back(), R"(1 {"adId":"unit-9"})");
  EXPECT_TRUE(log.has("I:[LmCommon]:reward video OnLoad"));
}

TEST_F(WeChatAgent, ShowOutcomesReportAndPayOnce) {
  struct Case {
    fl::SimulatedVideoOutcome outcome;
    bool withCallBack;
    std::vector<int> statuses;  // after the load's REQUEST and REQUEST_SUCCESS
    std::vector<std::string> calls;
    const char* closeLog;
  };
  // Showing gives status 3, followed by 6 when the reward is paid or 7 when the video is closed
  // early. Without a callback nothing follows the 3. A failed show gives 4 and then 0, the request
  // of the new load.
  const Case cases[] = {
      {fl::SimulatedVideoOutcome::Ended, true, {3, 6}, {"ok"}, "reward videoAd close:True"},
      {fl::SimulatedVideoOutcome::Closed,
       true,
       {3, 7},
       {"fail:播放完整激励视频才能获取到奖励！"},
       "reward videoAd close:False"},
      {fl::SimulatedVideoOutcome::Ended, false, {3}, {}, "reward videoAd close:True"},
      {fl::SimulatedVideoOutcome::Fail, true, {4, 0}, {"fail:激励视频加载失败！"}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.outcome) * 10 + c.withCallBack);
    // All cases share one fixture, so kit, timers, event queue, platform and server are reset
    // before each new start. Otherwise events or a pending callback from the case before would
    // show up in this one.
    LmUtils::resetKit();
    LmTimer::reset();
    LmGameAnalytics::resetQueue();
    fl::wechat::install(nullptr);
    server.reset();
    fl::SimulatedWeChatOptions o;
    o.shows = {c.outcome};
    o.showErrorCode = 1005;
    o.showErrorMsg = "show:fail busy";
    startWeChat(std::string("{") + kShowLog + "}", o);
    seconds(0.5f);
    ASSERT_EQ(queuedStatuses(), (std::vector<int>{0, 1}));
    Outcome outcome;
    manager().showReardVideoAd(c.withCallBack ? outcome.callBack() : nullptr);
    // Cleared after the show call, so the list begins with what the outcome causes. For the
    // failing case that must be the new load.
    platform->clearCalls();
    seconds(1.25f);
    std::vector<int> expected{0, 1};
    expected.insert(expected.end(), c.statuses.begin(), c.statuses.end());
    EXPECT_EQ(queuedStatuses(), expected);
    EXPECT_EQ(outcome.calls, c.calls);
    // A show that fails has no close, so that case has no line to look for.
    if (c.closeLog) {
      EXPECT_TRUE(log.has(std::string("I:[LmCommon]:") + c.closeLog));
    }
    if (c.outcome == fl::SimulatedVideoOutcome::Fail) {
      EXPECT_EQ(queued()[2], R"(4 {"adId":"unit-9","code":1005,"msg":"show:fail busy"})");
      EXPECT_EQ(platform->calls().front(), "rewardedVideoAd.load()") << "asked to load again";
      EXPECT_TRUE(log.has("I:[LmCommon]:激励视频展示失败！"));
    } else {
      EXPECT_TRUE(log.has("I:[LmCommon]:激励视频展示成功！"));
    }
    // Five more seconds give a second answer time to arrive. Only the callback list is compared
    // again, not the events.
    seconds(5);
    EXPECT_EQ(outcome.calls, c.calls) << "no second invocation";
  }
}

/// A platform whose video object hands its handlers to the test.
class ManualPlatform : public fl::WeChatPlatform {
 public:
  // Keeps the handlers and calls none by itself, so a test can fire load errors and closes at the
  // moment and in the order it needs.
  struct Ad : fl::WeChatRewardedVideoAd {
    void onError(std::function<void(int, std::string)> h) override { error = std::move(h); }
    void onClose(std::function<void(bool)> h) override { close = std::move(h); }
    void onLoad(std::function<void()> h) override { loaded = std::move(h); }
    void show(std::function<void()> s, std::function<void(int, std::string)>) override {
      shown = std::move(s);
    }
    void load() override {}
    std::function<void(int, std::string)> error;
    std::function<void(bool)> close;
    std::function<void()> loaded, shown;
  };
  // Answers at once with 0, and login() below does the same, so nothing has to wait for this
  // platform.
  void initSdk(std::function<void(int)> done) override { done(0); }
  fl::WeChatSystemInfo getSystemInfoSync() override { return {}; }
  void login(std::function<void(std::string)> success, std::function<void(std::string)>) override {
    success("code");
  }
  void vibrateShort() override {}
  void vibrateLong() override {}
  std::shared_ptr<fl::WeChatRewardedVideoAd> createRewardedVideoAd(const std::string&) override {
    // The same object is returned for any id, which lets the test reach the agent's handlers
    // through manual->ad.
    return ad;
  }
  std::shared_ptr<Ad> ad = std::make_shared<Ad>();
};

TEST_F(WeChatAgent, LoadErrorFailsThePendingCallBackAndANewerRequestTakesItsPlace) {
  // The normal start supplies the server configuration. Only then is the platform swapped and the
  // queue cleared, so the separate agent below reads real settings but leaves its own events alone
  // in the queue.
  startWeChat(std::string("{") + kShowLog + "}");
  auto manual = std::make_shared<ManualPlatform>();
  fl::wechat::install(manual);
  LmGameAnalytics::eventAdList.clear();
  LmAdAgentWechat agent;
  agent.initAdConfig();
  ASSERT_TRUE(manual->ad->error && manual->ad->close && manual->ad->loaded);

  Outcome first, second;
  agent.showReardVideo(first.callBack());
  // One callback can wait at a time. The second request replaces the first, whose callback is
  // dropped without being told.
  agent.showReardVideo(second.callBack());
  manual->ad->error(1004, "no fill");
  EXPECT_TRUE(first.calls.empty()) << "replaced by the newer request";
  EXPECT_EQ(second.calls, std::vector<std::string>{"fail:激励视频加载异常！"});
  EXPECT_FALSE(agent.hasPendingCallBack());
  // Even a close after full viewing pays nothing now, because the load error used up the callback.
  // It queues no event either, so the list below ends with the error.
  manual->ad->close(true);
  EXPECT_EQ(second.calls.size(), 1u) << "a close without a pending callback pays nothing";
  EXPECT_EQ(queued(),
            (std::vector<std::string>{R"(0 {"adId":"unit-9"})",
                                      R"(2 {"adId":"unit-9","code":1004,"msg":"no fill"})"}));
  EXPECT_TRUE(log.has("I:[LmCommon]:reward videoAd error:no fill"));
}

TEST_F(WeChatAgent, ShowBeforeTheConfigurationFailsAtOnce) {
  startWeChat(std::string("{") + kShowLog + "}");
  LmGameAnalytics::eventAdList.clear();
  // initAdConfig() is not called on this agent, so it has no video object and no ad id. The
  // request fails during the call itself, with code -1.
  LmAdAgentWechat agent;
  Outcome outcome;
  agent.showReardVideo(outcome.callBack());
  EXPECT_EQ(outcome.calls, std::vector<std::string>{"fail:激励视频加载失败！"});
  EXPECT_EQ(queued(),
            std::vector<std::string>{R"(2 {"adId":"","code":-1,"msg":"创建激励视频对象失败！"})"});
  // The inner ad_info keeps its empty adId, while the outer ad_id is omitted.
  Json j = LmGameAnalytics::eventAdList.front().toJsonData();
  EXPECT_FALSE(j.contains("ad_id")) << "an empty ad id is left out";
  EXPECT_FALSE(agent.hasPendingCallBack());
  // A request without a callback is allowed and still reports its failure, which makes the second
  // event.
  agent.showReardVideo(nullptr);
  EXPECT_EQ(LmGameAnalytics::eventAdList.size(), 2u);
}

TEST_F(WeChatAgent, IconsOnlyRefreshTheirTimerAndBannersGoToTheHooks) {
  startWeChat(R"({"show_log_to_console": true, "native_icon_refresh_time": 10,
                  "banner_refresh_time": 30})");
  platform->clearCalls();
  manager().showNativeIconAd(LmAdParame());
  auto* agent = dynamic_cast<AdAgentCommon*>(manager().agent());
  ASSERT_NE(agent, nullptr);
  EXPECT_GE(agent->refreshIconTimerId(), 0);
  // With a refresh time of 10 seconds, 20 seconds give two refreshes.
  seconds(20);
  int refreshes = 0;
  for (auto& l : log.lines) refreshes += l == "I:[LmCommon]:定时10秒刷新ICON！";
  EXPECT_EQ(refreshes, 2);
  manager().hideNativeIcon();
  // An id of -1 means that no refresh timer is running, for icons and banners alike.
  EXPECT_EQ(agent->refreshIconTimerId(), -1);
  manager().showBannerAd(1);
  EXPECT_GE(agent->refreshBannerTimerId(), 0);
  manager().hideBannerAd();
  EXPECT_EQ(agent->refreshBannerTimerId(), -1);
  manager().showIntersitialVideoAd();
  // The calls were cleared after the start, so this covers the icon, banner and interstitial
  // requests made above.
  EXPECT_TRUE(platform->calls().empty()) << "nothing but the video reaches the platform";
}

}  // namespace
}  // namespace kit::test
