// Platform tools: the host calls of the Android tool, the editor's log-only services, and the
// mini-game tool's device information and login code on a scripted WeChat platform.
#include <gtest/gtest.h>

#include "engine/platform/wechat_platform.h"
#include "engine/storage/stored_settings.h"
#include "kit/core/lm_constant.h"
#include "kit/core/lm_tool_debug.h"
#include "kit/core/lm_tool_native_android.h"
#include "kit/core/lm_tool_wechat.h"
#include "kit/hosts/simulated_android_host.h"
#include "kit/hosts/simulated_wechat_platform.h"
#include "kit_fixture.h"

namespace kit::test {
namespace {

using Json = nlohmann::ordered_json;

// Runs the platform tools against hosts installed for the whole process and compares the calls
// those hosts received. ScriptedWeChat answers inside the call, which suits checks of content and
// order; the simulated platform answers only when its clock is advanced, which suits checks of
// object lifetime. The mini-game tool logs in or not depending on the stored user id, so the
// fixture opens a settings store for each test and removes the hosts afterwards.
class ScriptedWeChat : public fl::WeChatPlatform {
 public:
  void initSdk(std::function<void(int)> done) override {
    journal.push_back("initSdk");
    done(0);
  }
  fl::WeChatSystemInfo getSystemInfoSync() override { return info; }
  void login(std::function<void(std::string)> ok, std::function<void(std::string)> fail) override {
    journal.push_back("login");
    // An empty code makes the login fail, so a test chooses the outcome through loginCode alone.
    if (loginCode.empty())
      fail("login refused");
    else
      ok(loginCode);
  }
  void vibrateShort() override { journal.push_back("vibrateShort"); }
  void vibrateLong() override { journal.push_back("vibrateLong"); }
  // The device information test expects these back by name: 2400 as the height, 1080 as the width,
  // and only the "13" of "Android 13".
  fl::WeChatSystemInfo info{"Phone X", "Acme", 2400, 1080, "zh_CN", "android", "Android 13", 3};
  std::string loginCode = "code-1";
  std::vector<std::string> journal;
};

class PlatformTools : public KitTest {
 protected:
  PlatformTools() { fl::StoredSettings::open(dir() + "/data"); }
  ~PlatformTools() override {
    fl::StoredSettings::closeCurrent();
    // Installed platforms outlive the fixture, so they are taken out here. The test that expects
    // no platform relies on it.
    fl::wechat::install(nullptr);
    fl::host_bridge::install(LmConstant::JniClassName, nullptr);
  }
};

TEST_F(PlatformTools, AndroidToolCallsTheHost) {
  auto host = std::make_shared<fl::SimulatedAndroidHost>(fl::SimulatedAndroidHostOptions{});
  fl::host_bridge::install(LmConstant::JniClassName, host);
  LmToolNativeAndroid tool;
  tool.jumpMoreGame();
  tool.jumpPravicy();
  tool.exitGame();
  tool.vibrate(VibrateType::Short);
  tool.vibrate(VibrateType::Long);
  // A value outside the enum counts as long, so the three calls give one short and two long
  // vibrations.
  tool.vibrate(static_cast<VibrateType>(7));
  tool.showLmRealNameAuthPanel();
  // The host takes the arguments the other way round: the level number first, then the status.
  tool.ReportLevel("complete", 12);
  EXPECT_EQ(host->calls(), (std::vector<std::string>{
                               "showNativeMoreGame()", "showPrivacyAgreement()", "gameExit()",
                               "vibrateShort()", "vibrateLong()", "vibrateLong()",
                               R"(showRealNameAuthPanel(""))", R"(eventLevel(12, "complete"))"}));
}

TEST_F(PlatformTools, AndroidStartUpInitialisesWithoutARequestAndContainsListenerErrors) {
  fl::application::setPlatform(fl::RuntimePlatform::Android);
  fl::SimulatedAndroidHostOptions o;
  // No configuration resource is written in this test; the empty object from the host is enough
  // for Android to reach server init.
  o.localConfig = "{}";
  fl::host_bridge::install(LmConstant::JniClassName, std::make_shared<fl::SimulatedAndroidHost>(o));
  startKit();
  EXPECT_TRUE(LmUtils::commonIsInit);
  // Start-up has already set the flag, so it is cleared to show that the init call below sets it
  // again.
  LmUtils::commonIsInit = false;
  // Put straight into the list for the next init to run. The exception must stay inside init(), or
  // it would end the test, and the flag must be set although the listener failed.
  LmUtils::serverInitEvents.push_back([] { throw std::runtime_error("listener broke"); });
  LmToolNativeAndroid().init(Json::object());
  EXPECT_TRUE(LmUtils::commonIsInit) << "the error came from a listener after the flag";
}

TEST_F(PlatformTools, EditorToolOnlyLogs) {
  LmToolDebug tool;
  tool.vibrate(VibrateType::Short);
  // Only Short is short; the value 0 is logged as a long vibration too.
  tool.vibrate(static_cast<VibrateType>(0));
  tool.ReportLevel("start", 3);
  EXPECT_TRUE(log.has("I:[LmCommon]:调用了短震动"));
  EXPECT_TRUE(log.has("I:[LmCommon]:调用了长震动"));
  EXPECT_TRUE(log.has("I:[LmCommon]:关卡上报：#levelStatus=start #level=3，成功！"));
  std::vector<std::string> got;
  tool.getDeviceInfo(std::make_shared<Json>(Json::object()),
                     [&](bool ok, std::string m) { got.push_back(std::to_string(ok) + m); });
  // The callback has run before getDeviceInfo() returns; the leading "1" is the success flag.
  EXPECT_EQ(got, std::vector<std::string>{"1微信获取设备信息完成"});
}

TEST_F(PlatformTools, WechatDeviceInformationAndLoginCode) {
  struct Case {
    const char* name;
    int storedUid;
    const char* loginCode;
    bool expectCode;
  };
  // Only a positive id counts as a stored user, so 0 and -1 both lead to a login. A failed login
  // still reports success for the device information and merely leaves out wx_code.
  for (const Case& c : {Case{"no user id: login code", 0, "code-1", true},
                        Case{"no user id, login fails: no code", -1, "", false},
                        Case{"stored user id: no login", 42, "code-1", false}}) {
    SCOPED_TRACE(c.name);
    auto platform = std::make_shared<ScriptedWeChat>();
    platform->loginCode = c.loginCode;
    fl::wechat::install(platform);
    fl::StoredSettings::current().setInt(LmConstant::ST_KEY_UID, c.storedUid);
    auto data = std::make_shared<Json>(Json::object());
    std::vector<std::string> got;
    LmToolWechat tool;
    tool.getDeviceInfo(data,
                       [&](bool ok, std::string m) { got.push_back(std::to_string(ok) + m); });
    EXPECT_EQ(got, std::vector<std::string>{"1微信获取设备信息完成"});
    Json expected = {{"device_model", "Phone X"},  {"device_manufactory", "Acme"},
                     {"screen_height", 2400},      {"screen_width", 1080},
                     {"language", "zh_CN"},        {"os", "android"},
                     {"os_version_release", "13"}, {"benchmarkLevel", 3}};
    if (c.expectCode) expected["wx_code"] = c.loginCode;
    // Dumps compare key order as well, so wx_code has to come last, after the device fields.
    EXPECT_EQ(data->dump(), expected.dump());
    // With a stored id only initSdk is called; without one the login follows as the second entry.
    EXPECT_EQ(platform->journal.size(), c.storedUid > 0 ? 1u : 2u) << "initSdk, then login";
  }
}

TEST_F(PlatformTools, WechatWithoutPlatformFailsTheDeviceInformation) {
  std::vector<std::string> got;
  LmToolWechat().getDeviceInfo(std::make_shared<Json>(Json::object()),
                               [&](bool ok, std::string) { got.push_back(std::to_string(ok)); });
  // The caller gets its callback with a failure and is not left waiting for an answer.
  EXPECT_EQ(got, std::vector<std::string>{"0"});
  EXPECT_TRUE(log.has("E:No WeChat platform; no device information for the login"));
}

// A platform that answers later than the tool lives (the kit was reset in between) must not
// reach the freed tool, nor fill the request or call back for it.
TEST_F(PlatformTools, WechatAnswersAfterTheToolIsDestroyedAreDropped) {
  struct Case {
    const char* name;
    float destroyAfter;  // seconds; SDK init answers at 1, the login at 2
    int storedUid;
    bool loginFails;
  };
  // With a delay of 1 second per call, 0.5 falls before the SDK answer and 1.5 between that answer
  // and the login's. The row with user id 7 has no login, so only the SDK answer can come late.
  for (const Case& c : {Case{"before SDK init answers", 0.5f, 0, false},
                        Case{"before the login answers", 1.5f, 0, false},
                        Case{"before the login failure answers", 1.5f, 0, true},
                        Case{"before SDK init answers, with a user id", 0.5f, 7, false}}) {
    SCOPED_TRACE(c.name);
    fl::SimulatedWeChatOptions o;
    o.callDelay = 1;
    o.loginFails = c.loginFails;
    auto platform = std::make_shared<fl::SimulatedWeChatPlatform>(o);
    fl::wechat::install(platform);
    fl::StoredSettings::current().setInt(LmConstant::ST_KEY_UID, c.storedUid);
    auto data = std::make_shared<Json>(Json::object());
    int callBacks = 0;
    // Held by pointer so that the row can end the tool's life while an answer is pending.
    auto tool = std::make_unique<LmToolWechat>();
    tool->getDeviceInfo(data, [&](bool, std::string) { ++callBacks; });
    platform->advance(c.destroyAfter);
    tool.reset();
    EXPECT_EQ(platform->pendingEvents(), 1u) << "the answer is still to come";
    // Moves the clock past the remaining answer, so it arrives with the tool already gone.
    platform->advance(3);
    EXPECT_EQ(callBacks, 0);
    // Device fields are written when the SDK answers. They are there after 1.5 seconds and missing
    // after 0.5, and the late answer adds nothing.
    EXPECT_EQ(data->contains("device_model"), c.destroyAfter > 1) << data->dump();
    EXPECT_FALSE(data->contains("wx_code"));
    EXPECT_TRUE(log.contains("after the mini-game tool was destroyed; ignored"));
    // Otherwise the line from this round would satisfy the log check of the next one.
    log.lines.clear();
  }
}

TEST_F(PlatformTools, WechatPendingAnswerDoesNotKeepItsPlatformAlive) {
  fl::SimulatedWeChatOptions o;
  o.callDelay = 1;
  auto platform = std::make_shared<fl::SimulatedWeChatPlatform>(o);
  // The platform holds the pending answer. If that answer held a shared pointer back to the
  // platform, the two would keep each other alive; the weak pointer shows whether this happens
  // without adding an owner.
  std::weak_ptr<fl::SimulatedWeChatPlatform> watch = platform;
  fl::wechat::install(platform);
  LmToolWechat tool;
  int callBacks = 0;
  tool.getDeviceInfo(std::make_shared<Json>(Json::object()),
                     [&](bool, std::string) { ++callBacks; });
  ASSERT_EQ(platform->pendingEvents(), 1u);
  // Drops the installed owner; the reset of the local pointer then leaves only a reference inside
  // the pending answer, if there were one.
  fl::wechat::install(nullptr);
  platform.reset();
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(callBacks, 0);
}

TEST(OsVersionRelease, TextAfterTheFirstBlank) {
  EXPECT_EQ(osVersionRelease("Android 13"), "13");
  // Only the first blank splits the text, so later ones stay in the result; a text without a blank
  // is returned whole.
  EXPECT_EQ(osVersionRelease("iOS 16.1 beta"), "16.1 beta");
  EXPECT_EQ(osVersionRelease("Windows"), "Windows");
  EXPECT_EQ(osVersionRelease(""), "");
}

TEST_F(PlatformTools, WechatVibrationUsesThePlatform) {
  auto platform = std::make_shared<ScriptedWeChat>();
  fl::wechat::install(platform);
  LmToolWechat tool;
  tool.vibrate(VibrateType::Short);
  tool.vibrate(VibrateType::Long);
  tool.vibrate(static_cast<VibrateType>(5));
  // The journal has no initSdk entry, so vibration goes to the platform without starting the SDK
  // first.
  EXPECT_EQ(platform->journal,
            (std::vector<std::string>{"vibrateShort", "vibrateLong", "vibrateLong"}));
}

}  // namespace
}  // namespace kit::test
