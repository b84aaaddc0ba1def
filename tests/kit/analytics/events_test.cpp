// Level and ad event records, the result screen's full-screen ad choice, and where events go
// on Android (the host) and in the editor (nowhere).
#include <gtest/gtest.h>

#include "kit/analytics/event_level_info.h"
#include "kit/analytics/level_status.h"
#include "kit/analytics/lm_game_analytics.h"
#include "kit/analytics/wire_json.h"
#include "tests/kit/ads/ads_fixture.h"

namespace kit::test {
namespace {

using Json = nlohmann::ordered_json;

// Checks the exact JSON text of both record types, so key order and the absence of optional keys
// are pinned along with the values.
TEST(EventRecords, JsonFormsLeaveOptionalKeysOut) {
  // The record takes its time from this source, in milliseconds. Pinning it makes the "time" field
  // the same known number in each expected text.
  LmUtils::setTimeSource([] { return int64_t{1'700'000'000'123}; });
  struct LevelCase {
    std::string status;
    const char* json;
  };
  // The four known statuses are written as the numbers 1 to 4. "won" matches none of them, so the
  // "status" key is left out instead of being written as zero or null.
  for (const LevelCase& c :
       {LevelCase{LevelStatus::GameStart, R"({"level_id":7,"status":1,"time":1700000000123})"},
        LevelCase{LevelStatus::GameWin, R"({"level_id":7,"status":2,"time":1700000000123})"},
        LevelCase{LevelStatus::GameFail, R"({"level_id":7,"status":3,"time":1700000000123})"},
        LevelCase{LevelStatus::GameSkip, R"({"level_id":7,"status":4,"time":1700000000123})"},
        LevelCase{"won", R"({"level_id":7,"time":1700000000123})"}}) {
    SCOPED_TRACE(c.status);
    EXPECT_EQ(toWireJson(EventLevelInfo(7, c.status).toJsonData()), c.json);
  }
  struct AdCase {
    std::optional<AdEventParameter> parameter;
    const char* json;
  };
  // The rows separate "absent" from "empty". An empty adId drops the outer "ad_id" but stays
  // inside "ad_info"; a code that was not given is dropped while a given 0 is kept; an empty msg
  // is dropped. With no parameter at all, both "ad_id" and "ad_info" go.
  const AdCase ads[] = {
      {AdEventParameter("unit-1"),
       R"({"ad_type":3,"ad_status":6,"ad_id":"unit-1","ad_info":{"adId":"unit-1"},"time":1700000000123})"},
      {AdEventParameter("", -1, "失败"),
       R"({"ad_type":3,"ad_status":6,"ad_info":{"adId":"","code":-1,"msg":"\u5931\u8D25"},"time":1700000000123})"},
      {AdEventParameter("u", 0, "", "t"),
       R"({"ad_type":3,"ad_status":6,"ad_id":"u","ad_info":{"adId":"u","code":0,"tag":"t"},"time":1700000000123})"},
      {std::nullopt, R"({"ad_type":3,"ad_status":6,"time":1700000000123})"},
  };
  for (const AdCase& c : ads) {
    SCOPED_TRACE(c.json);
    EventAdInfo info(DnAdType::REWARD_VIDEO, DnAdStatus::REWARD_SUCCESS, c.parameter);
    EXPECT_EQ(toWireJson(info.toJsonData()), c.json);
  }
  // The time source is static state of LmUtils, so it is taken out again; otherwise tests that run
  // later in this process would still read the pinned time.
  LmUtils::setTimeSource(nullptr);
}

using GameOverAd = AdsTest;

// A video is chosen when the level is a multiple of the interval and the result fits the show
// type. With interval 3 and "success", winning level 6 gives the video, but failing level 6 or
// winning level 7 (7 % 3 = 1) gives the plain interstitial. Without a show type a fail also
// qualifies, as the reward row shows. "Fail" with a capital does not match, and interval 0 or no
// interval means no video.
TEST_F(GameOverAd, IntervalShowTypeAndVideoTypePickTheAd) {
  struct Case {
    const char* config;
    bool win;
    int level;
    const char* choice;
  };
  // The table stores these same pointers, and the checks below compare c.choice with them by
  // address. A row that spelled out its own literal could skip those checks without failing.
  const char* kVideo = "结算显示插屏视频广告！";
  const char* kReward = "结算显示激励视频广告！";
  const char* kInsert = "结算显示插屏广告！";
  const char* every3 = R"({"auto_video_interval": 3, "auto_video_show_type": "success"})";
  const Case cases[] = {
      {every3, true, 6, kVideo},
      {every3, false, 6, kInsert},
      {every3, true, 7, kInsert},
      {"{}", true, 6, kInsert},
      {"{}", false, 1, kInsert},
      {R"({"auto_video_interval": 1, "auto_video_type": "reward_video"})", false, 5, kReward},
      {R"({"auto_video_interval": 2, "auto_video_show_type": "fail"})", false, 4, kVideo},
      {R"({"auto_video_interval": 2, "auto_video_show_type": "Fail"})", false, 4, kInsert},
      {R"({"auto_video_interval": 0})", true, 4, kInsert},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.config) + (c.win ? " win " : " fail ") + std::to_string(c.level));
    // The kit and its timers are static, so each row tears them down before starting with its own
    // configuration; otherwise a row could run with what the previous one left behind.
    LmUtils::resetKit();
    LmTimer::reset();
    startEditor(c.config);
    // Cleared after the start, so that the checks below see the lines of the level result alone.
    log.lines.clear();
    if (c.win)
      LmGameAnalytics::GameWin(c.level);
    else
      LmGameAnalytics::GameFail(c.level);
    // Counts how many of the three choice lines were logged. Exactly one must appear, which also
    // catches a row that logs the right ad and a second one besides.
    int choices = 0;
    for (const char* line : {kVideo, kReward, kInsert})
      choices += log.has(std::string("I:[LmCommon]:") + line);
    EXPECT_EQ(choices, 1);
    EXPECT_TRUE(log.has(std::string("I:[LmCommon]:") + c.choice));
    if (c.choice == kInsert) {
      EXPECT_TRUE(log.has("I:[LmCommon]:展示插屏广告 #location=6"));
    }
    if (c.choice == kReward) {
      EXPECT_TRUE(log.has("I:[LmCommon]:展示激励视频广告"));
      // The result screen shows the reward video without registering a callback object, so the
      // manager must hold none afterwards.
      EXPECT_EQ(manager().rewardVideoCallBackObj, nullptr) << "no reward callback";
    }
    EXPECT_TRUE(log.has("I:[LmCommon]:[DnAnalytics] --- 测试模式下，不进行服务器上报！"))
        << "the editor sends nothing";
  }
}

/// The queue is static state: each test starts from an empty one.
class HostEvents : public AdsTest {
 protected:
  HostEvents() { LmGameAnalytics::resetQueue(); }
  // Emptied on the way out as well, so records queued here do not reach tests that use another
  // fixture.
  ~HostEvents() override { LmGameAnalytics::resetQueue(); }
};

// Level and custom events go straight to the host in call order, while an ad event is held in the
// queue.
TEST_F(HostEvents, AndroidSendsLevelAndCustomEventsToTheHost) {
  startAndroid("{}");
  LmGameAnalytics::GameStart(2);
  LmGameAnalytics::GameWin(2);
  LmGameAnalytics::GameFail(302);
  LmGameAnalytics::EventWithName("menu");
  LmGameAnalytics::EventWithNameAndIntValue("coins", 2.5f);
  LmGameAnalytics::EventWithNameAndstringValue("skin", "a");
  LmGameAnalytics::EventWithNameAndJsonValue("pick", Json{{"id", 4}});
  std::vector<std::string> events;
  // Keeps the calls whose name begins with "event". The host also records other calls, such as the
  // configuration read and the interstitial requests, which would break the exact list below.
  for (auto& c : host->calls())
    if (c.rfind("event", 0) == 0) events.push_back(c);
  // A win is reported as "complete". The JSON value travels as text, which is why its quotes
  // appear escaped in the recorded call.
  EXPECT_EQ(events,
            (std::vector<std::string>{R"(eventLevel(2, "start"))", R"(eventLevel(2, "complete"))",
                                      R"(eventLevel(302, "fail"))", R"(eventWithName("menu"))",
                                      R"(eventWithNameAndIntValue("coins", 2.5))",
                                      R"(eventWithNameAndstringValue("skin", "a"))",
                                      R"(eventWithNameAndJsonValue("pick", "{\"id\":4}"))"}));
  // The empty configuration has no video interval, so the win and the fail both fall to the
  // interstitial. GameStart asks for none, hence 2 calls for three level events.
  EXPECT_EQ(hostCalls("showInterstitial()"), 2) << "each win and fail asks for the result ad";
  LmGameAnalytics::EventAd(DnAdType::BANNER, DnAdStatus::SHOW_SUCCESS);
  EXPECT_EQ(LmGameAnalytics::eventAdList.size(), 1u);
  // -1 is the value of the timer field while no flush timer runs.
  EXPECT_EQ(LmGameAnalytics::eventAdTaskTimer, -1) << "only a login starts the flush";
}

// In the editor an ad event is dropped before it reaches the queue, while a custom event still
// leaves its log line.
TEST_F(HostEvents, EditorQueuesNoAdEvents) {
  startEditor("{}");
  LmGameAnalytics::EventAdWithObj(DnAdType::REWARD_VIDEO, DnAdStatus::REQUEST,
                                  AdEventParameter("x"));
  LmGameAnalytics::EventWithName("menu");
  EXPECT_TRUE(LmGameAnalytics::eventAdList.empty());
  EXPECT_TRUE(log.has("I:[LmCommon]:上报自定义事件:menu"));
}

}  // namespace
}  // namespace kit::test

namespace kit::test {
namespace {

// A login that failed never starts the flush: the queue keeps the newest records only.
TEST(AdQueue, WithoutAFlushItKeepsTheNewestRecordsAndSaysItDropsTheOldest) {
  fl::application::setPlatform(fl::RuntimePlatform::Android);  // reports are switched on
  LmGameAnalytics::resetQueue();
  LogCapture log;
  const size_t extra = 1500;
  // The limit is 5000, so this queues ids 0 to 6499. The first 1500 are pushed out and ids 1500 to
  // 6499 remain, which the size, front and back checks below confirm.
  for (size_t i = 0; i < LmGameAnalytics::kMaxQueuedAdRecords + extra; ++i)
    LmGameAnalytics::EventAdWithObj(DnAdType::BANNER, DnAdStatus::SHOW_SUCCESS,
                                    AdEventParameter(std::to_string(i)));
  EXPECT_EQ(LmGameAnalytics::eventAdList.size(), LmGameAnalytics::kMaxQueuedAdRecords);
  EXPECT_EQ(LmGameAnalytics::droppedAdRecords, extra);
  EXPECT_EQ(LmGameAnalytics::eventAdList.front().adEventParameter->adId, std::to_string(extra));
  EXPECT_EQ(LmGameAnalytics::eventAdList.back().adEventParameter->adId,
            std::to_string(LmGameAnalytics::kMaxQueuedAdRecords + extra - 1));
  // Warnings are rationed so that a long session does not flood the log: 1500 drops are enough for
  // the second line but not for a third.
  size_t warnings = 0;
  for (const std::string& line : log.lines)
    if (line.rfind("W:Ad event queue full", 0) == 0) ++warnings;
  EXPECT_EQ(warnings, 2u) << "one line at the first drop and one at the thousandth more";
  EXPECT_TRUE(log.has("W:Ad event queue full (5000 records): dropped the oldest, 1 so far."));
  // Queue and platform are both static, and this test has no fixture to restore them, so it does
  // so by hand.
  LmGameAnalytics::resetQueue();
  fl::application::setPlatform(fl::RuntimePlatform::Editor);
}

}  // namespace
}  // namespace kit::test
