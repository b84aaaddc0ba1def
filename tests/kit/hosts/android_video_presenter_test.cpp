// The simulated Android host with a video presenter: a video watched to the end sends the
// configured result, one closed early sends code 0 "closed", always on the next advance after
// the answer; a second showVideo while a video is up shows nothing more.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/platform/host_bridge.h"
#include "kit/hosts/simulated_android_host.h"
#include "kit/hosts/simulated_wechat_platform.h"
#include "tests/kit/hosts/presenter_probe.h"

namespace fl {
namespace {

// Drives a simulated Android host by hand and checks which messages reach a receiver node. A
// showVideo call goes to the probe's presenter, which stores the answer callback; the test later
// calls it with true or false, and the host queues a result that advance() delivers to MessageBox.
// Keeping answer and delivery apart lets each test look at the state in between through videoUp()
// and pendingMessages(). The last two tests need no host: they parse configuration texts and check
// the options or the error lines.
class MessageBox : public Component, public HostMessageReceiver {
  FL_COMPONENT(MessageBox)
 public:
  bool receiveHostMessage(std::string_view method, const std::string& argument) override {
    // Method and argument are joined into one string, so a single comparison covers both, and the
    // vector keeps the order of arrival.
    received.push_back(std::string(method) + " " + argument);
    return true;
  }
  std::vector<std::string> received;
};

constexpr const char* kWatched = R"(rewardVideoAdCallBack {"code":1,"msg":"ok"})";
constexpr const char* kClosed = R"(rewardVideoAdCallBack {"code":0,"msg":"closed"})";

class AndroidVideoPresenter : public ::testing::Test {
 protected:
  void SetUp() override {
    box = Node::create("Receiver")->addComponent<MessageBox>();
    SimulatedAndroidHostOptions o;
    o.messageNode = "Receiver";
    o.videoResultMethod = "rewardVideoAdCallBack";
    o.videoCode = 1;
    o.videoMessage = "ok";
    o.videoDelay = 100;  // a scripted answer would never come during a test
    // The presenter captures the probe's address. `probe` is declared before `host`, so on
    // teardown the host goes first and never holds a presenter whose probe is gone.
    o.presentVideo = probe.presenter();
    host = std::make_shared<SimulatedAndroidHost>(std::move(o));
  }
  World world;
  MessageBox* box = nullptr;
  test::PresenterProbe probe;
  std::shared_ptr<SimulatedAndroidHost> host;
};

TEST_F(AndroidVideoPresenter, TheAnswerSendsItsResultOnTheNextAdvanceOnly) {
  struct Case {
    bool finished;
    const char* message;
  };
  for (Case c : {Case{true, kWatched}, Case{false, kClosed}}) {
    SCOPED_TRACE(c.message);
    box->received.clear();
    host->call("showVideo", {});
    ASSERT_EQ(probe.answers.size(), 1u);
    EXPECT_TRUE(host->videoUp());
    EXPECT_EQ(host->pendingMessages(), 0u) << "no scripted answer beside the presenter";
    // This is far beyond the 100 s videoDelay, so a scripted answer running beside the presenter
    // would show up here.
    host->advance(1000);
    EXPECT_TRUE(box->received.empty()) << "nothing before the player answers";

    probe.answers[0](c.finished);
    EXPECT_TRUE(box->received.empty()) << "never inside the answer";
    EXPECT_FALSE(host->videoUp());
    EXPECT_EQ(host->pendingMessages(), 1u);
    host->advance(0);
    EXPECT_EQ(box->received, std::vector<std::string>{c.message});

    // The callback belongs to one showing, and its first answer settles it. The opposite value is
    // sent so that a late change of mind is covered as well.
    probe.answers[0](!c.finished);  // a second answer of the same video is dropped
    host->advance(1);
    EXPECT_EQ(box->received.size(), 1u);
    // The next case reads answers[0] and expects exactly one entry, so the used callback has to
    // go.
    probe.answers.clear();
  }
}

TEST_F(AndroidVideoPresenter, AnAnswerGivenInsideThePresenterWaitsForTheAdvance) {
  // An optional holding false still counts as set: the presenter answers "closed" at once. Leaving
  // it empty is what means "do not answer yet".
  probe.answerAtOnce = false;
  host->call("showVideo", {});
  EXPECT_TRUE(box->received.empty());
  EXPECT_FALSE(host->videoUp());
  host->advance(0);
  EXPECT_EQ(box->received, std::vector<std::string>{kClosed});
}

TEST_F(AndroidVideoPresenter, ASecondShowWhileAVideoIsUpShowsNothingMore) {
  host->call("showVideo", {});
  host->call("showVideo", {});
  // The second call is still recorded; it just does not reach the presenter.
  EXPECT_EQ(host->calls(), (std::vector<std::string>{"showVideo()", "showVideo()"}));
  ASSERT_EQ(probe.answers.size(), 1u) << "one video on screen";
  probe.answers[0](true);
  host->advance(0);
  EXPECT_EQ(box->received, std::vector<std::string>{kWatched}) << "one result for the one video";

  host->call("showVideo", {});  // after the answer, the next show presents again
  EXPECT_EQ(probe.answers.size(), 2u);
}

TEST_F(AndroidVideoPresenter, AnAnswerAfterTheHostIsGoneIsDropped) {
  host->call("showVideo", {});
  ASSERT_EQ(probe.answers.size(), 1u);
  // The test keeps a callback that outlives the host, as a video player might. The box is still
  // alive, so a message that slipped through would be seen.
  host.reset();
  probe.answers[0](true);  // must not touch the host
  EXPECT_TRUE(box->received.empty());
}

TEST(SimulatedHostOptions, DeeplyNestedConfigurationsAreRefusedWithOneLine) {
  std::string deep = std::string(60000, '[') + std::string(60000, ']');
  // The depth sits in the android section, in the wechat section and at the top level. Both
  // parsers refuse all three, so the limit covers the whole text, including a section the parser
  // does not read.
  for (const std::string& text : {R"({"android": {"local_config": {"a": 1, "b": )" + deep + "}}}",
                                  R"({"wechat": {"system_info": )" + deep + "}}", deep}) {
    test::LogLines log;
    EXPECT_FALSE(parseSimulatedAndroidHostOptions(text));
    EXPECT_FALSE(parseSimulatedWeChatOptions(text));
    // One line from each of the two parsers.
    ASSERT_EQ(log.lines.size(), 2u);
    for (const auto& line : log.lines)
      EXPECT_EQ(line, "E:Host configuration nested deeper than 64 levels");
  }
}

TEST(SimulatedAndroidHostOptions, VideoOverlayKey) {
  struct Case {
    const char* text;
    std::optional<bool> overlay;
  };
  // No value means the file does not say, which callers can tell from an explicit false. An
  // overlay under "wechat" does not count for Android.
  for (Case c : {Case{R"({"android": {"video": {"overlay": true}}})", true},
                 Case{R"({"android": {"video": {"overlay": false, "code": 0}}})", false},
                 Case{R"({"android": {"video": {"code": 1}}})", std::nullopt},
                 Case{R"({"wechat": {"video": {"overlay": true}}})", std::nullopt}}) {
    SCOPED_TRACE(c.text);
    auto o = parseSimulatedAndroidHostOptions(c.text);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->videoOverlay, c.overlay);
  }
  // Values are not converted: 1 and "true" are refused, and null is a wrong type rather than an
  // absent key.
  for (const char* bad : {R"({"android": {"video": {"overlay": 1}}})",
                          R"({"android": {"video": {"overlay": "true"}}})",
                          R"({"android": {"video": {"overlay": null}}})"}) {
    SCOPED_TRACE(bad);
    test::LogLines log;
    EXPECT_FALSE(parseSimulatedAndroidHostOptions(bad));
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines.back(), "E:Host configuration: android.video.overlay has the wrong type");
  }
}

}  // namespace
}  // namespace fl
