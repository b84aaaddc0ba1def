// The simulated WeChat platform with a video presenter: a shown rewarded video closes with
// isEnded true when watched to the end and false when closed early, on the next advance after
// the answer; load and show errors still follow the script, and a show while a video is up
// fails.
#include <gtest/gtest.h>

#include <algorithm>

#include "kit/hosts/simulated_wechat_platform.h"
#include "tests/kit/hosts/presenter_probe.h"

namespace fl {
namespace {

// Runs the simulated platform on time moved by hand and records its callbacks as words in one
// `events` list, which the tests mostly compare whole, so order counts as well as content. start()
// builds the platform and the ad and delivers the load result; show() asks for the video. The
// probe acts as the presenter and keeps the callback it is handed in `answers`, which a test calls
// to end the video. What a show or an answer causes appears in `events` only through advance().
// The last test needs no fixture and parses configuration text.
class WeChatVideoPresenter : public ::testing::Test {
 protected:
  /// A platform with one rewarded video whose events land in `events`, loaded unless the
  /// options say otherwise.
  void start(SimulatedWeChatOptions o = {}) {
    o.loadDelay = 0;
    o.watchDelay = 100;  // a scripted close would never come during a test
    o.presentVideo = probe.presenter();
    platform = std::make_shared<SimulatedWeChatPlatform>(std::move(o));
    ad = platform->createRewardedVideoAd("unit-1");
    ad->onLoad([this] { events.push_back("load"); });
    ad->onError(
        [this](int code, std::string) { events.push_back("error " + std::to_string(code)); });
    ad->onClose([this](bool ended) { events.push_back(ended ? "close ended" : "close early"); });
    // The handlers are set before this advance because, with a load delay of zero, it delivers the
    // load result: "load" or the load error is already in `events` when start() returns.
    platform->advance(0);
  }
  void show() {
    ad->show(
        [this] { events.push_back("shown"); },
        [this](int code, std::string) { events.push_back("show fail " + std::to_string(code)); });
  }
  test::PresenterProbe probe;
  std::shared_ptr<SimulatedWeChatPlatform> platform;
  std::shared_ptr<WeChatRewardedVideoAd> ad;
  std::vector<std::string> events;
};

TEST_F(WeChatVideoPresenter, TheAnswerClosesTheAdOnTheNextAdvanceOnly) {
  struct Case {
    bool finished;
    const char* close;
  };
  for (Case c : {Case{true, "close ended"}, Case{false, "close early"}}) {
    SCOPED_TRACE(c.close);
    start();
    show();
    ASSERT_EQ(probe.answers.size(), 1u);
    platform->advance(1000);
    EXPECT_EQ(events, (std::vector<std::string>{"load", "shown"})) << "no close before the answer";

    probe.answers[0](c.finished);
    EXPECT_EQ(events.size(), 2u) << "never inside the answer";
    platform->advance(0);
    EXPECT_EQ(events, (std::vector<std::string>{"load", "shown", c.close}));

    probe.answers[0](!c.finished);  // a second answer of the same video is dropped
    // The second answer carries the opposite value, so if it were taken another close would stand
    // last. The list is load, shown, close, load: four entries.
    platform->advance(1);
    EXPECT_EQ(events.back(), "load") << "only the reload after the close follows";
    EXPECT_EQ(events.size(), 4u);
    // start() replaces the platform and the ad but not these two lists; left filled, the next row
    // would fail its check for exactly one answer.
    probe.answers.clear();
    events.clear();
  }
}

TEST_F(WeChatVideoPresenter, AnAnswerGivenInsideThePresenterWaitsForTheAdvance) {
  start();
  probe.answerAtOnce = true;
  show();
  // The presenter has already answered here, yet neither the show's success nor the close is
  // reported before time advances.
  EXPECT_EQ(events, std::vector<std::string>{"load"});
  platform->advance(0);
  EXPECT_EQ(events, (std::vector<std::string>{"load", "shown", "close ended"}))
      << "the show succeeds before the close";
}

TEST_F(WeChatVideoPresenter, ScriptedErrorsStillComeWithoutAVideo) {
  struct Case {
    const char* name;
    bool loadFails;
    SimulatedVideoOutcome outcome;
    std::vector<std::string> events;
  };
  // The second row scripts a show that would end well, but the failed load wins: 1001 comes from
  // loading, 1005 from the show.
  for (const Case& c :
       {Case{"show fails", false, SimulatedVideoOutcome::Fail, {"load", "show fail 1005"}},
        Case{"load fails", true, SimulatedVideoOutcome::Ended, {"error 1001", "show fail 1005"}}}) {
    SCOPED_TRACE(c.name);
    SimulatedWeChatOptions o;
    o.loadFails = c.loadFails;
    o.loadErrorCode = 1001;
    o.showErrorCode = 1005;
    o.shows = {c.outcome};
    // Cleared before start(), since start() itself produces the first expected entry.
    events.clear();
    start(o);
    show();
    platform->advance(0);
    EXPECT_TRUE(probe.answers.empty()) << "nothing presented";
    EXPECT_EQ(events, c.events);
  }
}

TEST_F(WeChatVideoPresenter, AShowWhileAVideoIsUpFails) {
  SimulatedWeChatOptions o;
  o.showErrorCode = 1005;
  start(o);
  show();
  // No advance lies between the two shows, so the first counts as up before its success is
  // reported.
  show();
  platform->advance(0);
  ASSERT_EQ(probe.answers.size(), 1u) << "one video on screen";
  EXPECT_EQ(events, (std::vector<std::string>{"load", "shown", "show fail 1005"}));
  probe.answers[0](true);
  platform->advance(0);
  EXPECT_EQ(events.back(), "close ended");
  EXPECT_EQ(std::count(events.begin(), events.end(), "close ended"), 1);
}

TEST_F(WeChatVideoPresenter, AnAnswerAfterThePlatformIsGoneIsDropped) {
  start();
  show();
  ASSERT_EQ(probe.answers.size(), 1u);
  // The fixture still holds `ad`, and no advance followed the show, so not even "shown" has been
  // reported.
  platform.reset();
  probe.answers[0](false);  // must not touch the platform
  EXPECT_EQ(events, std::vector<std::string>{"load"});
}

TEST(SimulatedWeChatOptions, VideoOverlayKey) {
  struct Case {
    const char* text;
    std::optional<bool> overlay;
  };
  // The option has three states: true, false, and unset when the key is missing or stands under
  // another platform's section.
  for (Case c : {Case{R"({"wechat": {"video": {"overlay": true}}})", true},
                 Case{R"({"wechat": {"video": {"overlay": false, "show": "closed"}}})", false},
                 Case{R"({"wechat": {"video": {"delay": 2}}})", std::nullopt},
                 Case{R"({"android": {"video": {"overlay": true}}})", std::nullopt}}) {
    SCOPED_TRACE(c.text);
    auto o = parseSimulatedWeChatOptions(c.text);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->videoOverlay, c.overlay);
  }
  for (const char* bad :
       {R"({"wechat": {"video": {"overlay": 0}}})", R"({"wechat": {"video": {"overlay": "yes"}}})",
        R"({"wechat": {"video": {"overlay": [true]}}})"}) {
    SCOPED_TRACE(bad);
    test::LogLines log;
    EXPECT_FALSE(parseSimulatedWeChatOptions(bad));
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines.back(),
              "E:Host configuration: wechat.video.overlay has the wrong type or value");
  }
}

}  // namespace
}  // namespace fl
