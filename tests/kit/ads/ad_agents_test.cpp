// The agents' shared behaviour and where they differ, seen through the simulated Android host
// and the editor's log: location switches, refresh timers, the timed interstitial, icons.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "kit/ads/ad_agent_common.h"

namespace kit::test {
namespace {

using Json = nlohmann::ordered_json;

// Gives the exact call text the simulated host records. The record's JSON is dumped a second time
// as a JSON string, so its inner quotes arrive escaped. LmAdParame takes the screen size when it
// is built, so the text matches only while the size is the one the request saw.
std::string showBanner(int location, bool refresh) {
  return "showBanner(" + Json(LmAdParame(location, refresh).ToJson()).dump() + ")";
}

using AndroidAgent = AdsTest;

TEST_F(AndroidAgent, LocationSwitchedOffHidesInsteadOfShowing) {
  startAndroid(R"({"ad_location_configs": [
      {"location": 2, "show_banner_ad": false, "show_intersitial_ad": false}]})");
  manager().showBannerAd(2);
  // Comparing the whole list, not a count, also shows that no showBanner came before the hide.
  EXPECT_EQ(host->calls(), std::vector<std::string>{R"(hideBanner(""))"});
  manager().showIntersititialAd(2);
  EXPECT_EQ(hostCalls("showInterstitial()"), 0);
  manager().showBannerAd(1);
  EXPECT_EQ(hostCalls(showBanner(1, false)), 1) << "unlisted locations allow everything";
}

TEST_F(AndroidAgent, BannerRefreshesUntilHiddenWithOneTimerForTwoRequests) {
  startAndroid(R"({"banner_refresh_time": 30})");
  manager().showBannerAd(4);
  // Both requests reach the host at once, yet they share one timer. A timer for each would make
  // two refresh calls at 30 s.
  manager().showBannerAd(4);
  EXPECT_EQ(hostCalls(showBanner(4, false)), 2);
  seconds(30);
  EXPECT_EQ(hostCalls(showBanner(4, true)), 1) << "one refresh timer after two requests";
  seconds(30);
  EXPECT_EQ(hostCalls(showBanner(4, true)), 2);
  manager().hideBannerAd();
  EXPECT_EQ(host->calls().back(), R"(hideBanner(""))");
  auto* agent = dynamic_cast<AdAgentCommon*>(manager().agent());
  ASSERT_NE(agent, nullptr);
  // An id of -1 means no refresh timer is running; a running one has an id of 1001 or more.
  EXPECT_EQ(agent->refreshBannerTimerId(), -1);
  // 60 s would hold two more periods of 30, so an unchanged count shows that the timer has
  // stopped.
  seconds(60);
  EXPECT_EQ(hostCalls(showBanner(4, true)), 2);
}

TEST_F(AndroidAgent, InterstitialAndVideosCallTheHostWithoutArguments) {
  startAndroid("{}");
  manager().showIntersititialAd(6);
  manager().showIntersitialVideoAd();
  // A null callback is accepted, and the request still goes to the host.
  manager().showReardVideoAd(nullptr);
  EXPECT_EQ(host->calls(), (std::vector<std::string>{"showInterstitial()", "showFullScreenVideo()",
                                                     "showVideo()"}));
}

TEST_F(AndroidAgent, IconRecordGoesWithScreenSizeAndNoParent) {
  struct Case {
    const char* refresh;
    float period;
  };
  // A configured 3 runs at 15 s, while 4 is used as it stands. The text "10" counts as the number
  // 10.
  for (const Case& c : {Case{"3", 15}, Case{"4", 4}, Case{"\"10\"", 10}}) {
    SCOPED_TRACE(c.refresh);
    LmUtils::resetKit();
    LmTimer::reset();
    startAndroid(std::string(R"({"native_icon_refresh_time": )") + c.refresh + "}");
    // The size has to be set before the record is built, because the record copies it into
    // winSizeWidth and winSizeHeight.
    fl::application::setScreenSize(720, 1280);
    LmAdParame record;
    record.top = 250;
    record.right = 0;
    manager().showNativeIconAd(record);
    std::string expected =
        R"(showNativeIcon("{\"location\":0,\"isTimeRefresh\":false,\"parent\":null,\"left\":-1.0,)"
        R"(\"top\":250.0,\"right\":0.0,\"bottom\":-1.0,\"scale\":1.0,\"winSizeWidth\":720,)"
        R"(\"winSizeHeight\":1280}"))";
    EXPECT_EQ(hostCalls(expected), 1);
    // Stops one quarter-second frame short of the period; the next step completes it. For 15 that
    // is 14.75 s with no new call, then a second call at 15 s.
    seconds(c.period - 0.25f);
    EXPECT_EQ(hostCalls(expected), 1);
    seconds(0.25f);
    EXPECT_EQ(hostCalls(expected), 2) << "refreshed with the same record";
    manager().hideNativeIcon();
    EXPECT_EQ(host->calls().back(), "hideNativeIcon()");
    seconds(c.period * 2);
    EXPECT_EQ(hostCalls(expected), 2);
    fl::application::setScreenSize(1080, 1920);
  }
}

TEST_F(AndroidAgent, MissingHostClassMakesNoCallsButKeepsTheTimers) {
  startAndroid(R"({"banner_refresh_time": 5})");
  // The host class goes away after a normal start, because the kit reads its Android configuration
  // from that host. The fixture still holds the host object, so its call list can be checked at
  // the end.
  fl::host_bridge::install(LmConstant::JniClassName, nullptr);
  manager().init();  // a fresh agent that finds no host class
  EXPECT_TRUE(log.has("E:Host class not found: aa.b.c.a"));
  manager().showBannerAd(1);
  auto* agent = dynamic_cast<AdAgentCommon*>(manager().agent());
  ASSERT_NE(agent, nullptr);
  EXPECT_GE(agent->refreshBannerTimerId(), 1001);
  // Two periods of 5 s pass, so the timer fires with no host class behind the agent.
  seconds(10);
  EXPECT_TRUE(host->calls().empty());
}

TEST_F(AdsTest, TimedInterstitialRunsOnAndroidEvenWithoutAListButNotInTheEditor) {
  startAndroid(R"({"interval_time_show_cp": 60, "ad_location_configs": []})");
  LmUtils::show_log_to_console = true;
  // 59.75 s is 239 frames of 0.25 s; the 240th completes the 60 s.
  seconds(59.75f);
  EXPECT_EQ(hostCalls("showInterstitial()"), 0);
  seconds(0.25f);
  EXPECT_EQ(hostCalls("showInterstitial()"), 1);
  EXPECT_TRUE(log.has("I:[LmCommon]:定时调用插屏广告！"));

  LmUtils::resetKit();
  LmTimer::reset();
  // The Android run has already logged this line, so the log is emptied before checking that the
  // editor does not write it.
  log.lines.clear();
  startEditor(R"({"interval_time_show_cp": 60, "ad_location_configs": []})");
  seconds(120);
  EXPECT_FALSE(log.has("I:[LmCommon]:定时调用插屏广告！"));

  LmUtils::resetKit();
  LmTimer::reset();
  // With one location listed the editor does run the timer, unlike with the empty list above. The
  // 1.5 s are reached after six frames.
  startEditor(R"({"interval_time_show_cp": 1.5, "ad_location_configs": [
      {"location": 1, "show_banner_ad": true, "show_intersitial_ad": true}]})");
  seconds(1.5f);
  EXPECT_TRUE(log.has("I:[LmCommon]:定时调用插屏广告！")) << "the editor reads a float";
}

TEST_F(AdsTest, AgentsLogTheirDifferences) {
  startAndroid(R"({"banner_refresh_time": 7})");
  EXPECT_TRUE(log.has("I:ad_location_configs:no value")) << "straight to the engine log";
  LmUtils::show_log_to_console = true;
  manager().showBannerAd(1);
  // The two agents differ by one colon before the number, so the texts are matched exactly.
  EXPECT_TRUE(log.has("I:[LmCommon]:服务器Banner 配置：#refreshBannerTime7"));
  LmUtils::resetKit();
  log.lines.clear();
  startEditor(R"({"banner_refresh_time": 7})");
  manager().showBannerAd(1);
  EXPECT_TRUE(log.has("I:[LmCommon]:服务器Banner 配置：#refreshBannerTime:7"));
  EXPECT_FALSE(log.contains("ad_location_configs:"));
}

}  // namespace
}  // namespace kit::test
