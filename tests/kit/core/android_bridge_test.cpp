// The Android host bridge: binding the host class, the kit's Android start-up, host messages
// and the simulated host (calls logged, video results by message, its configuration file).
#include <gtest/gtest.h>

#include "kit/core/android_host.h"
#include "kit/core/android_java_class_helper.h"
#include "kit/core/lm_common_config.h"
#include "kit/core/lm_constant.h"
#include "kit/hosts/simulated_android_host.h"
#include "kit_fixture.h"

namespace kit::test {
namespace {

using Json = nlohmann::ordered_json;

// Stands in for the game object that receives video results. It keeps the argument of each
// "onVideo" message and returns false for other names, which leaves them unhandled.
struct MessageSink : fl::Component, fl::HostMessageReceiver {
  FL_COMPONENT(MessageSink)
  std::vector<std::string> got;
  bool receiveHostMessage(std::string_view method, const std::string& argument) override {
    if (method != "onVideo") return false;
    got.push_back(argument);
    return true;
  }
};

class AndroidBridge : public KitTest {
 protected:
  // Hosts are registered by class name outside the fixture. Registering null removes this test's
  // host, so the next test does not find it.
  ~AndroidBridge() override { fl::host_bridge::install(LmConstant::JniClassName, nullptr); }
  // Returns the same shared object that is registered, so a test can read the calls the kit made
  // on it.
  std::shared_ptr<fl::SimulatedAndroidHost> installHost(fl::SimulatedAndroidHostOptions o = {}) {
    auto host = std::make_shared<fl::SimulatedAndroidHost>(std::move(o));
    fl::host_bridge::install(LmConstant::JniClassName, host);
    return host;
  }
};

// The handle is looked up at the first read and then kept. Installing a second host changes
// nothing until the stored handle is cleared; the next read then binds to whichever host is
// registered at that moment.
TEST_F(AndroidBridge, HandleIsBoundOnceAndReplacedOnlyByAssignment) {
  auto first = installHost();
  ASSERT_TRUE(AndroidJavaClassHelper::Instance());
  EXPECT_EQ(AndroidJavaClassHelper::Instance()->hostClass(), first);
  auto second = installHost();
  EXPECT_EQ(AndroidJavaClassHelper::Instance()->hostClass(), first)
      << "bound on the first read only";
  AndroidJavaClassHelper::setInstance(nullptr);
  ASSERT_TRUE(AndroidJavaClassHelper::Instance());
  EXPECT_EQ(AndroidJavaClassHelper::Instance()->hostClass(), second);
}

// No host is installed here, so the lookup gives null and logs the class name it tried.
TEST_F(AndroidBridge, NoHostClassReadsEmptyWithAnErrorLine) {
  EXPECT_EQ(AndroidJavaClassHelper::Instance(), nullptr);
  EXPECT_TRUE(log.has("E:Host class not found: aa.b.c.a"));
}

TEST_F(AndroidBridge, KitTakesItsConfigurationFromTheHost) {
  // Platform and host must be in place before startKit, because the configuration is fetched
  // during the start.
  fl::application::setPlatform(fl::RuntimePlatform::Android);
  fl::SimulatedAndroidHostOptions o;
  o.localConfig = R"({"app_id": "and-1", "channel": "store", "banner_refresh_time": 12})";
  auto host = installHost(o);
  startKit();
  // The start makes exactly one host call, the configuration read; an extra call at start-up would
  // fail here.
  EXPECT_EQ(host->calls(), std::vector<std::string>{"getLocalConfig()"});
  ASSERT_NE(LmUtils::lmTool, nullptr) << "Android needs no dn_app_id";
  EXPECT_EQ(LmUtils::getConfigIntValue("banner_refresh_time", -1), 12);
  const LmNativeAndroidConfig& a = *LmUtils::config->androidConfig;
  EXPECT_EQ(a.appId, "and-1");
  EXPECT_EQ(a.channel, "store");
  EXPECT_EQ(a.version, "1.0.0") << "absent keys keep their defaults";
  EXPECT_TRUE(log.has("I:[AndroidHost] getLocalConfig()"));
}

// Text that does not parse, JSON that is not an object and an empty answer all end the same way:
// the kit logs the validation error and lmTool stays null.
TEST_F(AndroidBridge, BrokenHostConfigurationFailsValidation) {
  fl::application::setPlatform(fl::RuntimePlatform::Android);
  for (const char* text : {"not json", "[1]", ""}) {
    SCOPED_TRACE(text);
    // Drops the state of the previous row; a leftover start could otherwise hide a failure or
    // cause one.
    LmUtils::resetKit();
    log.lines.clear();
    fl::SimulatedAndroidHostOptions o;
    o.localConfig = text;
    installHost(o);
    startKit();
    EXPECT_EQ(LmUtils::lmTool, nullptr);
    EXPECT_TRUE(log.has("E:[LmCommon]:本地配置验证失败，请先检查本地配置！"));
  }
}

// A message is addressed by node path and method name. The kit's node has to exist first, hence
// the start. An unknown method and an unknown node both return false but log different lines, so a
// wrong name can be told from a wrong path.
TEST_F(AndroidBridge, MessagesReachTheKitNodeByMethodName) {
  writeConfig(R"({"other": {"dn_app_id": "x"}, "test": {}})");
  startKit();
  EXPECT_TRUE(fl::host_bridge::sendMessage("LmUtilsPar/LmUtils", "BepEventAd", "{}"));
  EXPECT_TRUE(fl::host_bridge::sendMessage("LmUtilsPar/LmUtils", "BepEventAdWithObj", "{\"a\":1}"));
  EXPECT_FALSE(fl::host_bridge::sendMessage("LmUtilsPar/LmUtils", "noSuchMethod", "x"));
  EXPECT_TRUE(log.has("E:Host message noSuchMethod: node LmUtilsPar/LmUtils has no such method"));
  EXPECT_FALSE(fl::host_bridge::sendMessage("Nowhere", "BepEventAd", "{}"));
  EXPECT_TRUE(log.has("E:Host message BepEventAd: no active node Nowhere"));
}

TEST_F(AndroidBridge, SimulatedVideoAnswersByMessageAfterItsDelay) {
  struct Case {
    int code;
    const char* msg;
    float delay;
    const char* expected;
  };
  for (const Case& c : {Case{1, "done", 0.5f, R"({"code":1,"msg":"done"})"},
                        Case{-3, "closed early", 0.5f, R"({"code":-3,"msg":"closed early"})"},
                        Case{0, "", 0, R"({"code":0,"msg":""})"}}) {
    SCOPED_TRACE(c.expected);
    fl::Node* receiver = fl::Node::create("Receiver");
    auto* sink = receiver->addComponent<MessageSink>();
    fl::SimulatedAndroidHostOptions o;
    // The answer goes to the node and method named in the options, not to a fixed receiver.
    o.messageNode = "Receiver";
    o.videoResultMethod = "onVideo";
    o.videoCode = c.code;
    o.videoMessage = c.msg;
    o.videoDelay = c.delay;
    auto host = installHost(o);
    // Ties the host to the world, whose steps then advance the delay and deliver the message.
    fl::SimulatedAndroidHost::attach(host, world);
    host->call("showVideo", {});
    // The result is queued instead of being delivered inside the call, even when the delay is 0.
    EXPECT_EQ(host->pendingMessages(), 1u);
    // With a delay of 0.5 the first quarter second must deliver nothing. The two steps that follow
    // bring the total to 0.75, past the delay. The row with delay 0 skips this part, since its
    // message may arrive on the first step.
    if (c.delay > 0) {
      world.step(0.25f);
      EXPECT_TRUE(sink->got.empty());
    }
    world.step(0.25f);
    world.step(0.25f);
    // Compares the whole list, so a message delivered again by the extra step would fail as well.
    EXPECT_EQ(sink->got, std::vector<std::string>{c.expected});
    EXPECT_EQ(host->pendingMessages(), 0u);
    receiver->setName("Done");  // the next case's receiver is found instead
  }
}

// Calls each method through the kit's wrapper and compares what the host recorded. A misspelt
// name, a lost argument or a changed order shows up as a difference in the list.
TEST_F(AndroidBridge, EveryKitHostMethodReachesTheSimulatedHostByItsName) {
  auto host = installHost();
  auto kit = AndroidHost::bind(LmConstant::JniClassName);
  ASSERT_TRUE(kit);
  kit->showBanner(R"({"a":1})");
  kit->hideBanner("");
  kit->showInterstitial();
  kit->showFullScreenVideo();
  kit->showNativeIcon("{}");
  kit->hideNativeIcon();
  kit->eventLevel(3, "start");
  kit->eventWithName("e");
  kit->eventWithNameAndstringValue("e", "v");
  kit->eventWithNameAndIntValue("e", 2.5f);
  kit->eventWithNameAndJsonValue("e", R"({"k":"中"})");
  kit->showNativeMoreGame();
  kit->showPrivacyAgreement();
  kit->vibrateShort();
  kit->vibrateLong();
  kit->gameExit();
  kit->showRealNameAuthPanel("");
  // Must follow the order of the calls above. Text arguments appear quoted with inner quotes
  // escaped, an empty text still shows as "", and non-ASCII characters stay as they are.
  const std::vector<std::string> expected = {R"(showBanner("{\"a\":1}"))",
                                             R"(hideBanner(""))",
                                             "showInterstitial()",
                                             "showFullScreenVideo()",
                                             R"(showNativeIcon("{}"))",
                                             "hideNativeIcon()",
                                             R"(eventLevel(3, "start"))",
                                             R"(eventWithName("e"))",
                                             R"(eventWithNameAndstringValue("e", "v"))",
                                             R"(eventWithNameAndIntValue("e", 2.5))",
                                             R"(eventWithNameAndJsonValue("e", "{\"k\":\"中\"}"))",
                                             "showNativeMoreGame()",
                                             "showPrivacyAgreement()",
                                             "vibrateShort()",
                                             "vibrateLong()",
                                             "gameExit()",
                                             R"(showRealNameAuthPanel(""))"};
  EXPECT_EQ(host->calls(), expected);
  for (const auto& call : expected) EXPECT_TRUE(log.has("I:[AndroidHost] " + call)) << call;
}

TEST_F(AndroidBridge, HostConfigurationFileIsReadOrRefused) {
  auto full = fl::parseSimulatedAndroidHostOptions(R"({"android": {
      "local_config": {"app_id": "a"}, "message_node": "N", "video_result_method": "m",
      "video": {"code": 0, "msg": "no fill", "delay": 2}}})");
  ASSERT_TRUE(full);
  // An object is turned back into compact text, because the host hands its configuration over as a
  // string. The space after the colon is gone.
  EXPECT_EQ(full->localConfig, R"({"app_id":"a"})");
  EXPECT_EQ(full->messageNode, "N");
  EXPECT_EQ(full->videoResultMethod, "m");
  EXPECT_EQ(full->videoCode, 0);
  EXPECT_EQ(full->videoMessage, "no fill");
  EXPECT_EQ(full->videoDelay, 2.f);
  // A file with no "android" section is accepted and yields the defaults: video code 1 and an
  // empty configuration object.
  auto defaults = fl::parseSimulatedAndroidHostOptions(R"({"wechat": {}})");
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->videoCode, 1);
  EXPECT_EQ(defaults->localConfig, "{}");
  // A string is taken over word for word, even if it is not JSON, so a file can also describe a
  // host with a broken configuration.
  auto textConfig =
      fl::parseSimulatedAndroidHostOptions(R"({"android": {"local_config": "oops"}})");
  ASSERT_TRUE(textConfig);
  EXPECT_EQ(textConfig->localConfig, "oops");

  // Refused are text that is not a JSON object and sections or values of the wrong type. A code of
  // 1.5 fails because it is not an integer, and a delay of -1 because it is negative. Each refusal
  // logs exactly one error line.
  for (const char* bad :
       {"", "not json", "[]", R"({"android": 3})", R"({"android": {"local_config": 5}})",
        R"({"android": {"message_node": 1}})", R"({"android": {"video": []}})",
        R"({"android": {"video": {"code": "1"}}})", R"({"android": {"video": {"code": 1.5}}})",
        R"({"android": {"video": {"msg": 2}}})", R"({"android": {"video": {"delay": -1}}})"}) {
    SCOPED_TRACE(bad);
    log.lines.clear();
    EXPECT_FALSE(fl::parseSimulatedAndroidHostOptions(bad));
    EXPECT_EQ(log.lines.size(), 1u);
    // EXPECT does not stop the test, so an empty log is handled here before its first line is
    // read.
    EXPECT_EQ(log.lines.empty() ? "" : log.lines[0].substr(0, 2), "E:");
  }
}

}  // namespace
}  // namespace kit::test
