// The simulated WeChat platform: its host-configuration options (and malformed ones), the
// scripted login, and the rewarded-video object's load, error, show and close cycle.
#include "kit/hosts/simulated_wechat_platform.h"

#include <gtest/gtest.h>

#include "tests/kit/core/kit_fixture.h"

namespace kit::test {
namespace {

using fl::SimulatedVideoOutcome;

// Checks the simulated platform at three levels: turning configuration text into options,
// answering SDK and login calls, and running a rewarded video through its cycle. Time is passed by
// hand with advance(), so each delay can be tested just before and just after it ends; the last
// test lets a world's frames do it instead. Video tests go through VideoRig, whose handlers write
// every event to one journal, so a comparison with the expected list checks order, codes and
// absence of extra events together.
TEST(SimulatedWeChatOptions, TheDevicesLanguageIsTheSystemLanguageInWeChatsForm) {
  // Most languages keep just their code, so "de_DE.UTF-8" becomes "de". Chinese needs a region: a
  // named one wins ("zh-Hant-HK" gives zh_HK), otherwise the script decides, Hant giving zh_TW and
  // Hans or nothing giving zh_CN. Unknown or empty input also ends at zh_CN.
  const std::pair<const char*, const char*> cases[] = {
      {"en-US", "en"},         {"en", "en"},         {"de_DE.UTF-8", "de"}, {"zh", "zh_CN"},
      {"zh-Hans", "zh_CN"},    {"zh-CN", "zh_CN"},   {"zh-Hant", "zh_TW"},  {"zh_TW", "zh_TW"},
      {"zh-Hant-HK", "zh_HK"}, {"unknown", "zh_CN"}, {"", "zh_CN"}};
  for (auto [system, wechat] : cases) EXPECT_EQ(fl::wechatLanguageOf(system), wechat) << system;
}

TEST(SimulatedWeChatOptions, TheFileParsesOverTheGivenDefaults) {
  fl::SimulatedWeChatOptions defaults;
  defaults.systemInfo.language = "en";
  // The file names another key here, so the text is valid and has a "wechat" section, yet the
  // language has to come from the defaults.
  auto kept = fl::parseSimulatedWeChatOptions(R"({"wechat": {"sdk_code": 2}})", defaults);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->systemInfo.language, "en") << "a file without a language keeps the default";
  auto named = fl::parseSimulatedWeChatOptions(
      R"({"wechat": {"system_info": {"language": "zh_CN"}}})", defaults);
  ASSERT_TRUE(named);
  EXPECT_EQ(named->systemInfo.language, "zh_CN") << "the file's language wins";
}

TEST(SimulatedWeChatOptions, FileValuesReplaceDefaults) {
  // The values differ from the defaults other tests rely on, such as code 0 and model "Desktop",
  // so a key the parser ignored would be noticed.
  auto o = fl::parseSimulatedWeChatOptions(R"({"wechat": {"sdk_code": 3, "delay": 0.5,
      "system_info": {"model": "P1", "screen_width": 720, "system": "iOS 17.1"},
      "login": {"error": "login:fail timeout"},
      "video": {"load": "error", "load_delay": 2, "error_code": 1001, "error_msg": "bad unit",
                "show": ["closed", "fail", "ended"], "show_error_code": 1005, "delay": 4}}})");
  ASSERT_TRUE(o);
  EXPECT_EQ(o->sdkCode, 3);
  EXPECT_FLOAT_EQ(o->callDelay, 0.5f);
  EXPECT_EQ(o->systemInfo.model, "P1");
  EXPECT_EQ(o->systemInfo.screenWidth, 720);
  EXPECT_EQ(o->systemInfo.system, "iOS 17.1");
  EXPECT_EQ(o->systemInfo.brand, "")
      << "absent members keep their defaults (the app names the brand)";
  EXPECT_TRUE(o->loginFails);
  EXPECT_EQ(o->loginError, "login:fail timeout");
  EXPECT_TRUE(o->loadFails);
  EXPECT_FLOAT_EQ(o->loadDelay, 2);
  EXPECT_EQ(o->loadErrorCode, 1001);
  EXPECT_EQ(o->loadErrorMsg, "bad unit");
  EXPECT_EQ(o->shows, (std::vector{SimulatedVideoOutcome::Closed, SimulatedVideoOutcome::Fail,
                                   SimulatedVideoOutcome::Ended}));
  EXPECT_EQ(o->showErrorCode, 1005);
  EXPECT_FLOAT_EQ(o->watchDelay, 4);

  // A single string for "show" becomes a list of one. The android section shares the file but does
  // not affect the result, and a file without a "wechat" section is valid and leaves the defaults.
  auto single = fl::parseSimulatedWeChatOptions(R"({"wechat": {"login": {"code": "c-9"},
      "video": {"show": "closed"}}, "android": {"video": {"code": 0}}})");
  ASSERT_TRUE(single);
  EXPECT_FALSE(single->loginFails);
  EXPECT_EQ(single->loginCode, "c-9");
  EXPECT_EQ(single->shows, std::vector{SimulatedVideoOutcome::Closed});
  auto none = fl::parseSimulatedWeChatOptions(R"({"android": {}})");
  ASSERT_TRUE(none);
  EXPECT_EQ(none->loginCode, "sim-login-code");
}

TEST(SimulatedWeChatOptions, MalformedFilesAreRefusedWithAnErrorLine) {
  // Besides wrong types, the list holds values of the right type that make no sense: a negative
  // delay, a login with both code and error, an unknown outcome word and an empty "show" list.
  // Numbers are not rounded or read from strings, so 1.5 and "0" fail as codes.
  for (const char* text :
       {"", "[1]", "{\"wechat\": 1}", "not json", R"({"wechat": {"sdk_code": "0"}})",
        R"({"wechat": {"delay": -1}})", R"({"wechat": {"system_info": []}})",
        R"({"wechat": {"system_info": {"screen_width": "720"}}})",
        R"({"wechat": {"system_info": {"model": 5}}})", R"({"wechat": {"login": "code"}})",
        R"({"wechat": {"login": {"code": "a", "error": "b"}}})",
        R"({"wechat": {"login": {"error": 3}}})", R"({"wechat": {"video": true}})",
        R"({"wechat": {"video": {"load": "maybe"}}})",
        R"({"wechat": {"video": {"show": "watched"}}})", R"({"wechat": {"video": {"show": []}}})",
        R"({"wechat": {"video": {"show": [1]}}})", R"({"wechat": {"video": {"delay": "1"}}})",
        R"({"wechat": {"video": {"error_code": 1.5}}})"}) {
    SCOPED_TRACE(text);
    LogCapture log;
    EXPECT_FALSE(fl::parseSimulatedWeChatOptions(text));
    // The assert guards back(), which is undefined on an empty vector.
    ASSERT_FALSE(log.lines.empty());
    EXPECT_EQ(log.lines.back().substr(0, 2), "E:");
  }
}

TEST(SimulatedWeChatPlatform, LoginAnswersTheScriptedCodeOrFailureAndRecordsEveryCall) {
  struct Case {
    bool fails;
    float delay;
    const char* expected;
  };
  for (const Case& c : {Case{false, 0, "code:sim-login-code"}, Case{true, 0, "fail:login:fail"},
                        Case{false, 1, "code:sim-login-code"}}) {
    SCOPED_TRACE(c.expected);
    LogCapture log;
    fl::SimulatedWeChatOptions o;
    o.loginFails = c.fails;
    o.callDelay = c.delay;
    fl::SimulatedWeChatPlatform platform(o);
    std::vector<std::string> got;
    platform.initSdk([&](int code) { got.push_back("sdk:" + std::to_string(code)); });
    platform.login([&](std::string code) { got.push_back("code:" + code); },
                   [&](std::string msg) { got.push_back("fail:" + msg); });
    // With no delay both answers arrive inside the calls themselves, without any advance(). With a
    // delay of 1 s, 0.75 s brings nothing and the next 0.25 s completes it, delivering both in the
    // order of the calls.
    if (c.delay > 0) {
      EXPECT_TRUE(got.empty()) << "a delay answers later";
      platform.advance(c.delay - 0.25f);
      EXPECT_TRUE(got.empty());
      platform.advance(0.25f);
    }
    EXPECT_EQ(got, (std::vector<std::string>{"sdk:0", c.expected}));
    platform.vibrateShort();
    platform.vibrateLong();
    EXPECT_EQ(platform.getSystemInfoSync().model, "Desktop");
    // Calls are recorded when made, whatever their outcome, so the failing login appears here like
    // the others.
    EXPECT_EQ(platform.calls(), (std::vector<std::string>{"initSdk()", "login()", "vibrateShort()",
                                                          "vibrateLong()", "getSystemInfoSync()"}));
    EXPECT_TRUE(log.has("I:[WeChat] login()"));
    EXPECT_TRUE(log.has("I:[WeChat] vibrateLong()"));
  }
}

/// A rewarded-video object with handlers that write to a journal.
struct VideoRig {
  explicit VideoRig(fl::SimulatedWeChatOptions o)
      : platform(std::make_shared<fl::SimulatedWeChatPlatform>(std::move(o))) {
    // Loading starts with creation, but its event waits for an advance(), so handlers attached
    // afterwards still receive it. They capture `this`, so a rig must stay where it was built and
    // not be copied or moved.
    ad = platform->createRewardedVideoAd("unit-1");
    ad->onError([this](int code, std::string msg) {
      journal.push_back("error:" + std::to_string(code) + ":" + msg);
    });
    ad->onClose([this](bool ended) { journal.push_back(ended ? "close:1" : "close:0"); });
    ad->onLoad([this] { journal.push_back("load"); });
  }
  void show() {
    // Each show reports through one of these two callbacks, while the close arrives separately
    // through onClose.
    ad->show([this] { journal.push_back("shown"); },
             [this](int code, std::string msg) {
               journal.push_back("showfail:" + std::to_string(code) + ":" + msg);
             });
  }
  std::shared_ptr<fl::SimulatedWeChatPlatform> platform;
  std::shared_ptr<fl::WeChatRewardedVideoAd> ad;
  std::vector<std::string> journal;
};

TEST(SimulatedRewardedVideo, LoadsItselfShowsClosesAndReloads) {
  fl::SimulatedWeChatOptions o;
  o.shows = {SimulatedVideoOutcome::Ended, SimulatedVideoOutcome::Closed};
  VideoRig rig(o);
  EXPECT_TRUE(rig.journal.empty()) << "events never come inside the call";
  rig.platform->advance(0.5f);
  EXPECT_EQ(rig.journal, std::vector<std::string>{"load"});
  rig.show();
  // A zero advance is enough for "shown"; the close needs the watch time, 0.75 + 0.25 = 1 s.
  rig.platform->advance(0);
  EXPECT_EQ(rig.journal.back(), "shown");
  rig.platform->advance(0.75f);
  EXPECT_EQ(rig.journal.back(), "shown") << "the close waits for the watch time";
  rig.platform->advance(0.25f);
  EXPECT_EQ(rig.journal.back(), "close:1");
  rig.platform->advance(0.5f);
  EXPECT_EQ(rig.journal.back(), "load") << "the next video loads after a close";
  rig.show();
  // One advance of 1 s covers both steps of the second show: "shown" and then the scripted early
  // close.
  rig.platform->advance(1);
  rig.show();  // the last outcome repeats, but nothing has loaded yet
  // Closing used up the video and the next load needs another 0.5 s, so this show fails with 1004
  // whatever outcome is scripted.
  rig.platform->advance(0);
  EXPECT_EQ(rig.journal,
            (std::vector<std::string>{"load", "shown", "close:1", "load", "shown", "close:0",
                                      "showfail:1004:show:fail no advertisement"}));
  EXPECT_EQ(rig.platform->calls().front(), R"(createRewardedVideoAd("unit-1"))");
}

TEST(SimulatedRewardedVideo, LoadErrorAndScriptedShowFailure) {
  fl::SimulatedWeChatOptions broken;
  broken.loadFails = true;
  broken.loadErrorCode = 1001;
  broken.loadErrorMsg = "bad unit";
  VideoRig failing(broken);
  failing.platform->advance(0.5f);
  // Both requests wait for the same advance. The show fails with 1004, not with the load's own
  // code 1001, and its answer comes before the retry's error because loading takes 0.5 s.
  failing.show();
  failing.ad->load();
  failing.platform->advance(0.5f);
  EXPECT_EQ(failing.journal, (std::vector<std::string>{"error:1001:bad unit",
                                                       "showfail:1004:show:fail no advertisement",
                                                       "error:1001:bad unit"}));

  fl::SimulatedWeChatOptions scripted;
  scripted.shows = {SimulatedVideoOutcome::Fail};
  scripted.showErrorCode = 1005;
  VideoRig refusing(scripted);
  refusing.platform->advance(0.5f);
  refusing.show();
  // Five seconds would be enough for a close, so the journal also shows that a refused video sends
  // none.
  refusing.platform->advance(5);
  EXPECT_EQ(refusing.journal,
            (std::vector<std::string>{"load", "showfail:1005:show:fail no advertisement"}));
  // The scripted refusal did not use up the loaded video, so load() has nothing to do and no
  // second "load" event appears.
  refusing.ad->load();
  refusing.platform->advance(5);
  EXPECT_EQ(refusing.journal.size(), 2u) << "a loaded video does not load again";
}

TEST(SimulatedRewardedVideo, AttachedToAWorldItRunsOnFrameTime) {
  fl::World world;
  VideoRig rig({});
  fl::SimulatedWeChatPlatform::attach(rig.platform, world);
  // Once attached, world.step advances the platform. The load is due around step 30: 29 steps must
  // be too few, and checking after 31 leaves room for rounding in the summed frame times.
  for (int i = 0; i < 29; ++i) world.step(fl::FrameClock::kFixedStep);
  EXPECT_TRUE(rig.journal.empty());
  for (int i = 0; i < 2; ++i) world.step(fl::FrameClock::kFixedStep);
  EXPECT_EQ(rig.journal, std::vector<std::string>{"load"});
}

}  // namespace
}  // namespace kit::test
