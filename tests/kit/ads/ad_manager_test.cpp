// The ad manager: its gates in whole seconds, the interstitial delay, the icon switch, the
// host's rewarded-video results, the move-button strategy and banner reports.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "engine/core/node.h"
#include "kit/ads/lm_ad_agent_debug.h"
#include "kit/ads/lm_ad_agent_native_android.h"
#include "kit/ads/lm_ad_agent_wechat.h"

namespace kit::test {
namespace {

using Json = nlohmann::ordered_json;

using AdManager = AdsTest;

// The managers here are built directly, without starting the kit, so the agent has to come from
// the constructor and the current platform.
TEST_F(AdManager, EveryPlatformHasItsAgentFromConstruction) {
  struct Case {
    fl::RuntimePlatform platform;
    bool (*isItsAgent)(AdAgent*);
  };
  // The lambdas capture nothing, which lets them be stored as plain function pointers beside their
  // platform.
  const Case cases[] = {
      {fl::RuntimePlatform::Android,
       [](AdAgent* a) { return dynamic_cast<LmAdAgentNativeAndroid*>(a) != nullptr; }},
      {fl::RuntimePlatform::WeChat,
       [](AdAgent* a) { return dynamic_cast<LmAdAgentWechat*>(a) != nullptr; }},
      {fl::RuntimePlatform::Editor,
       [](AdAgent* a) { return dynamic_cast<LmAdAgentDebug*>(a) != nullptr; }},
  };
  for (const Case& c : cases) {
    fl::application::setPlatform(c.platform);
    LmAdManager made;  // before any init of the kit
    EXPECT_TRUE(c.isItsAgent(made.agent())) << static_cast<int>(c.platform);
    made.hideBannerAd();  // refused by the server-init gate, with an agent behind it
  }
}

TEST_F(AdManager, FirstShowTimeCountsWholeSecondsSinceLaunch) {
  startAndroid(R"({"first_show_ad_time": 30})");
  // Moves the wall clock alone. No frame is stepped, so the outcome comes from the gate and not
  // from a timer.
  nowMs += 29'900;
  manager().showBannerAd(1);
  EXPECT_EQ(host->calls().size(), 0u) << "29.9 s is 29 whole seconds";
  // The clock is now 30,000 ms past the start, which makes 30 whole seconds and meets the limit
  // exactly.
  nowMs += 100;
  manager().showBannerAd(1);
  ASSERT_EQ(host->calls().size(), 1u);
  // rfind with position 0 tests for a prefix, so the record's content doesn't matter here.
  EXPECT_EQ(host->calls()[0].rfind("showBanner(", 0), 0u);
}

TEST_F(AdManager, InterstitialIntervalStampsOnlyWhenItPasses) {
  startAndroid(R"({"first_show_ad_time": 10, "interstitial_show_interval_time": 60})");
  // 5 s is below the first-show time of 10. The stamp stays at 0, so this refused request doesn't
  // start the 60 s interval.
  nowMs += 5'000;
  manager().showIntersititialAd(6);
  EXPECT_EQ(manager().insertLastShowTime(), 0) << "refused by the first-show gate first";
  nowMs += 5'000;
  int64_t first = nowMs;
  manager().showIntersititialAd(6);
  EXPECT_EQ(manager().insertLastShowTime(), first) << "the first of a run always passes";
  nowMs += 59'000;
  manager().showIntersititialAd(6);
  EXPECT_EQ(manager().insertLastShowTime(), first) << "59 s later: refused, stamp unchanged";
  nowMs += 1'000;
  // Exactly 60 s after the stamp is enough to pass. The location is not in any list and is let
  // through all the same.
  manager().showIntersititialAd(99999);
  EXPECT_EQ(manager().insertLastShowTime(), nowMs);
  // Four requests were made, and the ones at 10 s and 70 s reached the host.
  EXPECT_EQ(hostCalls("showInterstitial()"), 2);
}

// The gates are judged when the request is made, and the delay only postpones the call to the
// agent. The stamp therefore carries the request's time, not the time the ad appears.
TEST_F(AdManager, DelayedInterstitialReachesTheAgentLaterWithoutNewGates) {
  startAndroid(R"({"interstitial_delay_show_time": 2, "interstitial_show_interval_time": 60})");
  manager().showIntersititialAd(4);
  int64_t stamped = manager().insertLastShowTime();
  seconds(1);
  // One second after the stamp is less than the interval of 60, so this request is refused
  // although no ad has been shown yet.
  manager().showIntersititialAd(4);  // judged against the first request's time
  EXPECT_EQ(manager().insertLastShowTime(), stamped);
  EXPECT_EQ(hostCalls("showInterstitial()"), 0);
  seconds(1);
  EXPECT_EQ(hostCalls("showInterstitial()"), 1);
  // Had the second request been accepted, its own 2 s delay would have ended within this time and
  // made a second call.
  seconds(3);
  EXPECT_EQ(hostCalls("showInterstitial()"), 1);
}

TEST_F(AdManager, RewardedVideoIgnoresTheFirstShowTime) {
  // No time passes after the start, so a banner would be refused by a first-show time of 300 while
  // the video goes straight to the host.
  startAndroid(R"({"first_show_ad_time": 300})");
  manager().showReardVideoAd(std::make_shared<RewardVideoCallBack>());
  EXPECT_EQ(host->calls(), std::vector<std::string>{"showVideo()"});
}

TEST_F(AdManager, BeforeServerInitEveryRequestIsRefusedAndTheVideoFails) {
  // The start leaves the manager in place but the server-init gate closed. The MoveButton tests
  // open it by calling emitServerInit themselves.
  fl::application::setPlatform(fl::RuntimePlatform::WeChat);  // no platform: no server init
  writeConfig(R"({"other": {"dn_app_id": "x"}, "wechat": {"app_id": "a", "banner_configs": [],
      "version": "1", "reward_video_pos_id": "", "interstitial_configs": []}})");
  startKit();
  ASSERT_NE(LmUtils::adManager, nullptr);
  // Both outcomes write to one list, so comparing it with a single entry also shows that success
  // was not called and that failure came once.
  std::vector<std::string> got;
  manager().showReardVideoAd(std::make_shared<RewardVideoCallBack>(
      [&] { got.push_back("success"); }, [&](std::string m) { got.push_back(m); }));
  EXPECT_EQ(got, std::vector<std::string>{"激励视频加载失败！"});
  // The refused request must leave no callback behind for a later host result to find.
  EXPECT_EQ(manager().rewardVideoCallBackObj, nullptr);
  manager().showIntersititialAd(1);
  // The interstitial is turned away before the interval gate, so no stamp is written.
  EXPECT_EQ(manager().insertLastShowTime(), 0);
}

TEST_F(AdManager, IconNeedsAPositiveRefreshTime) {
  startAndroid(R"({})");
  LmUtils::show_log_to_console = true;
  EXPECT_EQ(manager().showNativeIconAd(LmAdParame()), nullptr);
  EXPECT_TRUE(host->calls().empty());
  EXPECT_TRUE(log.has("I:[LmCommon]:服务器未开启原生悬浮ICON"));
  // The switch is read again at the request: replacing the configuration is enough, with no new
  // manager or init.
  LmUtils::replaceConfig(Json::parse(R"({"native_icon_refresh_time": 5})"));
  // The result is null whether the icon is refused or shown on Android, so the host's call count
  // is what tells the two apart.
  EXPECT_EQ(manager().showNativeIconAd(LmAdParame()), nullptr);
  EXPECT_EQ(host->calls().size(), 1u);
}

// A code of 1 grants the reward. The other codes tried, 0 and -7, call the failure callback with
// the host's msg.
TEST_F(AdManager, HostVideoResultGoesToThePendingCallbackOnce) {
  struct Case {
    int code;
    const char* msg;
    const char* expected;
  };
  for (const Case& c : {Case{1, "ok", "success"}, Case{0, "closed", "fail:closed"},
                        Case{-7, "no fill", "fail:no fill"}}) {
    SCOPED_TRACE(c.expected);
    LmUtils::resetKit();
    startAndroid("{}");
    std::vector<std::string> got;
    manager().showReardVideoAd(std::make_shared<RewardVideoCallBack>(
        [&] { got.push_back("success"); }, [&](std::string m) { got.push_back("fail:" + m); }));
    Json result = {{"code", c.code}, {"msg", c.msg}};
    // The result travels by node path and method name, the same two values startAndroid gives the
    // simulated host for its answers. A true result means that the message found its receiver.
    EXPECT_TRUE(
        fl::host_bridge::sendMessage("LmUtilsPar/LmUtils", "rewardVideoAdCallBack", result.dump()));
    EXPECT_EQ(got, std::vector<std::string>{c.expected});
    // The first result used up the pending callback. Without that, a repeated message would grant
    // a reward twice.
    fl::host_bridge::sendMessage("LmUtilsPar/LmUtils", "rewardVideoAdCallBack", result.dump());
    EXPECT_EQ(got.size(), 1u) << "a second identical message calls nothing";
  }
}

TEST_F(AdManager, SimulatedHostAnswersTheVideoByMessage) {
  startAndroid("{}");
  bool rewarded = false;
  manager().showReardVideoAd(
      std::make_shared<RewardVideoCallBack>([&] { rewarded = true; }, [](std::string) {}));
  EXPECT_FALSE(rewarded) << "nothing reaches the game until the host answers";
  // The host's answer needs frames to pass, since the fixture attaches it to the world. It then
  // comes through the message route that the previous test drives by hand.
  seconds(1.5f);
  EXPECT_TRUE(rewarded);
}

TEST_F(AdManager, MalformedHostResultsDeliverNothingAndKeepTheCallback) {
  startAndroid("{}");
  // One counter serves both callbacks, so a bad result that is passed on as a failure would be
  // caught as well.
  int calls = 0;
  manager().showReardVideoAd(
      std::make_shared<RewardVideoCallBack>([&] { ++calls; }, [&](std::string) { ++calls; }));
  // Nests the code 60,000 arrays deep, to show that depth is refused with a log line like other
  // bad input.
  std::string deepCode =
      R"({"msg": "x", "code": )" + std::string(60000, '[') + "1" + std::string(60000, ']') + "}";
  // Covers text that is not JSON, a value that is not an object, either member absent, and a code
  // that is not a whole number. One video request serves the whole loop, so the callback has to
  // survive each entry.
  for (const std::string& bad : std::vector<std::string>{
           "", "not json", "[1]", R"({"code": 1})", R"({"msg": "x"})",
           R"({"code": "one", "msg": "x"})", R"({"code": 1.5, "msg": "x"})", deepCode}) {
    SCOPED_TRACE(bad);
    // Emptied for each entry, so that every bad result has to write its own error line.
    log.lines.clear();
    manager().rewardVideoAdCallBack(bad);
    EXPECT_EQ(calls, 0);
    EXPECT_NE(manager().rewardVideoCallBackObj, nullptr);
    EXPECT_TRUE(log.contains("E:Rewarded-video result"));
  }
  // The callback kept through the bad results now receives its reward. An empty msg is valid as
  // long as the member is there.
  manager().rewardVideoAdCallBack(R"({"code": "1", "msg": ""})");
  EXPECT_EQ(calls, 1) << "the code is read from its text";
}

// Start-up is spelled out here because startAndroid asserts that the kit comes up, and this
// configuration must prevent that.
TEST_F(AdManager, ADeeplyNestedHostConfigurationStopsTheKitWithALine) {
  fl::application::setPlatform(fl::RuntimePlatform::Android);
  fl::SimulatedAndroidHostOptions o;
  // The text is well-formed JSON, so it is the depth alone that stops the start.
  o.localConfig = R"({"show_log_to_console": true, "x": )" + std::string(60000, '[') +
                  std::string(60000, ']') + "}";
  host = std::make_shared<fl::SimulatedAndroidHost>(o);
  fl::host_bridge::install(LmConstant::JniClassName, host);
  startKit();
  EXPECT_FALSE(LmUtils::commonIsInit);
  // A refused configuration leaves no manager behind, so code that runs after start-up has to
  // allow for a null adManager.
  EXPECT_EQ(LmUtils::adManager, nullptr);
  EXPECT_TRUE(log.has("E:Android host configuration nested deeper than 64 levels"));
}

class MoveButton : public AdsTest {
 protected:
  // The keys are pasted into the "wechat" object after a trailing comma, so they must hold at
  // least one member and must not end in a comma.
  void startWechat(const std::string& keys) {
    fl::application::setPlatform(fl::RuntimePlatform::WeChat);
    writeConfig(R"({"other": {"dn_app_id": "x"}, "wechat": {"app_id": "a", "banner_configs": [],
        "version": "1", "reward_video_pos_id": "", "interstitial_configs": [], )" +
                keys + "}}");
    startKit();
    // Opens the server-init gate, which this start leaves closed. Without it banner requests would
    // be refused.
    LmUtils::instance->emitServerInit();
    button = fl::Node::create("BtnNext");
  }
  /// One request from rest position; "fire" when the button stayed and a banner is pending.
  std::string request() {
    // Starting again from zero makes the y read below the distance moved by this request alone,
    // not the sum of earlier moves.
    button->setLocalPosition({0, 0, 0});
    manager().ShowMoveBtnBanner(6, button);
    // A pending banner alone is not enough for "fire": the button must also have stayed at zero.
    // Otherwise the result is the distance as a whole number, such as "325".
    if (manager().moveBtnBannerPending() && button->localPosition().y == 0) return "fire";
    return std::to_string(static_cast<int>(button->localPosition().y));
  }
  fl::Node* button = nullptr;
};

// An interval of 2 puts two moves between fires, so requests 1, 4 and 7 fire. The distance grows
// by 10 with each move, and a fire in between does not reset it: 335 is followed by 345.
TEST_F(MoveButton, FiresOnEveryThirdRequestWithIntervalTwo) {
  startWechat(R"("move_btn_banner_show_interval": 2, "move_btn_banner_delay_time": 1.5,
      "move_btn_banner_start_count": 0, "move_btn_banner_max_count": 5)");
  std::vector<std::string> got;
  for (int i = 0; i < 7; ++i) got.push_back(request());
  EXPECT_EQ(got, (std::vector<std::string>{"fire", "325", "335", "fire", "345", "355", "fire"}));
  LmUtils::show_log_to_console = true;
  // No frame is stepped during the requests, so the delay of 1.5 s runs out only here and writes
  // its line.
  seconds(1.5f);
  EXPECT_TRUE(log.has("I:[LmCommon]:达到延迟出发展示Banner广告"));
}

TEST_F(MoveButton, TheTableOfSwitches) {
  struct Case {
    const char* name;
    const char* keys;
    const char* expected;  // results of four requests
  };
  // Each row changes one condition for firing. The start count is compared with the banners
  // reported through adShowListener; no report arrives here, so a start count of 2 is not reached.
  const Case cases[] = {
      {"interval absent: only the very first fires",
       R"("move_btn_banner_delay_time": 1, "move_btn_banner_start_count": 0,
          "move_btn_banner_max_count": 1)",
       "fire 325 335 345"},
      {"no delay: always moves", R"("move_btn_banner_show_interval": 0,
          "move_btn_banner_start_count": 0, "move_btn_banner_max_count": 5)",
       "325 335 345 355"},
      {"max 0: never fires", R"("move_btn_banner_show_interval": 0, "move_btn_banner_delay_time": 1,
          "move_btn_banner_start_count": 0, "move_btn_banner_max_count": 0)",
       "325 335 345 355"},
      {"start count not reached without banner reports",
       R"("move_btn_banner_show_interval": 0, "move_btn_banner_delay_time": 1,
          "move_btn_banner_start_count": 2, "move_btn_banner_max_count": 5)",
       "325 335 345 355"},
      {"interval 0: every request fires", R"("move_btn_banner_show_interval": 0,
          "move_btn_banner_delay_time": 1, "move_btn_banner_start_count": 0,
          "move_btn_banner_max_count": 5)",
       "fire fire fire fire"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new kit puts the distance back, so each row's first move is 325 again and no count carries
    // over.
    LmUtils::resetKit();
    startWechat(c.keys);
    std::string got;
    for (int i = 0; i < 4; ++i) got += (i ? " " : "") + request();
    EXPECT_EQ(got, c.expected);
  }
}

TEST_F(MoveButton, OutsideTheMiniGameTheButtonMovesAtOnce) {
  startEditor("{}");
  // startEditor makes no button, unlike startWechat. The node is not part of the kit, so it is
  // used again after the reset below.
  button = fl::Node::create("BtnNext");
  EXPECT_EQ(request(), "170");
  EXPECT_EQ(request(), "170") << "the editor's move is always 170";
  LmUtils::resetKit();
  // On WeChat a delay, a start count of 0 and a positive maximum let the first request fire.
  // Android moves the button by 325 instead and asks for the banner in the same request.
  startAndroid(R"({"move_btn_banner_delay_time": 1, "move_btn_banner_start_count": 0,
      "move_btn_banner_max_count": 5})");
  EXPECT_EQ(request(), "325");
  EXPECT_EQ(hostCalls("showBanner(" + Json(LmAdParame(6, false).ToJson()).dump() + ")"), 1);
}

TEST_F(MoveButton, BannerReportsCountAndMoveAPendingButton) {
  startWechat(R"("move_btn_banner_show_interval": 0, "move_btn_banner_delay_time": 1,
      "move_btn_banner_start_count": 0, "move_btn_banner_max_count": 5)");
  EXPECT_EQ(request(), "fire");
  Json height = {{"height", 120}};
  // Neither an interstitial that was shown nor a banner that was merely requested may count or
  // move the button.
  manager().adShowListener(DnAdType::INTERSTITIAL, DnAdStatus::SHOW_SUCCESS, &height);
  manager().adShowListener(DnAdType::BANNER, DnAdStatus::REQUEST_SUCCESS, &height);
  EXPECT_EQ(manager().bannerShowCount, 0);
  EXPECT_EQ(button->localPosition().y, 0);
  // A shown banner counts, moves the pending button by its height plus 10 (120 + 10 = 130) and
  // ends the wait, so the button is not moved again by the delay.
  manager().adShowListener(DnAdType::BANNER, DnAdStatus::SHOW_SUCCESS, &height);
  EXPECT_EQ(manager().bannerShowCount, 1);
  EXPECT_EQ(button->localPosition().y, 130);
  EXPECT_FALSE(manager().moveBtnBannerPending());
  EXPECT_EQ(manager().bannerHeight, 130) << "the applied offset is kept";
  // A template banner counts like a plain one, and a null data pointer is accepted. No button is
  // pending now, so the height stays at 315 without the extra 10.
  manager().adShowListener(DnAdType::NATIVE_TEMPLATE_BANNER, DnAdStatus::SHOW_SUCCESS, nullptr);
  EXPECT_EQ(manager().bannerShowCount, 2);
  EXPECT_EQ(manager().bannerHeight, 315) << "no height: 315";
}

}  // namespace
}  // namespace kit::test
