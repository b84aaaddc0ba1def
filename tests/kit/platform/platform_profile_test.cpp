// Platform profiles: every platform is found by its engine value and its option word, makes its
// own agent, tool and configuration record, and answers the questions the kit and the screens
// used to decide by testing the platform.
#include "kit/platform/platform_profile.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/core/world.h"
#include "kit/ads/lm_ad_agent_debug.h"
#include "kit/ads/lm_ad_agent_native_android.h"
#include "kit/ads/lm_ad_agent_wechat.h"
#include "kit/core/lm_common_config.h"
#include "kit/core/lm_tool_debug.h"
#include "kit/core/lm_tool_native_android.h"
#include "kit/core/lm_tool_wechat.h"

namespace kit {
namespace {

// Checks the list of platform profiles in two ways. The first test walks the whole list and holds
// for each entry what must be true of any platform: unique keys, lookups that return the listed
// object, and factories that make something. The second goes through a fixed table of three
// platforms and pins down their concrete classes, the record their configuration reader fills and
// the policy line that answers() prints. A new platform is covered by the first test as soon as it
// is listed; the second needs a row for it.
TEST(PlatformProfiles, EachIsFoundByItsPlatformAndItsOptionWordAndMakesItsParts) {
  fl::World world;
  std::set<fl::RuntimePlatform> platforms;
  std::set<std::string> words;
  // Ends the test on an empty list, since front() on the next line would then be undefined.
  ASSERT_FALSE(allPlatformProfiles().empty());
  EXPECT_EQ(allPlatformProfiles().front()->platform, fl::RuntimePlatform::Editor)
      << "the editor's comes first: it is the default";
  for (const PlatformProfile* profile : allPlatformProfiles()) {
    SCOPED_TRACE(profile->optionName);
    EXPECT_TRUE(platforms.insert(profile->platform).second) << "one profile per platform";
    EXPECT_TRUE(words.insert(profile->optionName).second) << "one option word per profile";
    EXPECT_STRNE(profile->optionName, "");
    EXPECT_STRNE(profile->logName, "");
    // Compares addresses, not contents: both lookups must return the listed object and no copy.
    EXPECT_EQ(&platformProfile(profile->platform), profile);
    EXPECT_EQ(platformProfileNamed(profile->optionName), profile);
    // Ends the test when a factory or the reader is empty, because the calls below would otherwise
    // go through it.
    ASSERT_TRUE(profile->makeAdAgent && profile->makeTool && profile->readLocalConfig);
    EXPECT_NE(profile->makeAdAgent(), nullptr);
    EXPECT_NE(profile->makeTool(), nullptr);
    fl::application::setPlatform(profile->platform);
    EXPECT_EQ(&currentPlatformProfile(), profile);
  }
  fl::application::setPlatform(fl::RuntimePlatform::Editor);
  // An unknown or empty word gives null and does not fall back to the editor's profile.
  EXPECT_EQ(platformProfileNamed("ios"), nullptr);
  EXPECT_EQ(platformProfileNamed(""), nullptr);
}

// The profile's answers as one line, so a table row reads like the platform's description.
std::string answers(const PlatformProfile& p) {
  auto yes = [](bool b) { return b ? "yes" : "no"; };
  // Enumeration values index these word lists, so their order must match the enumerators: a
  // reports value of 1 prints "host". A new enumerator needs a word here, or the index runs past
  // the end.
  const char* reports[] = {"off", "host", "server"};
  const char* result[] = {"banner", "mini-game", "as-tested"};
  const char* popups[] = {"none", "configured", "always"};
  const ScreenAds& s = p.screens;
  // A null configSection prints as "host", as in the android row. int() drops any fraction of the
  // lift, so 170.5 would still print 170.
  return std::string("config:") + (p.configSection ? p.configSection : "host") +
         " logs-all:" + yes(p.logsEverything) + " reports:" + reports[int(p.reports)] +
         " real-name:" + yes(p.realNamePanel) + " move-banner:" + yes(p.moveButtonBanner) +
         " lift:" + std::to_string(int(p.fixedButtonLift)) +
         " system-language:" + yes(p.followsSystemLanguage) +
         " web-bundles:" + yes(p.bundlesFromWeb) + " | levels:" + yes(s.reportsLevels) +
         " custom:" + yes(s.customAds) + " host-menu:" + yes(s.hostMenuAds) +
         " hides-icon:" + yes(s.menuHidesIcon) + " all-modes:" + yes(s.menuOpensAllModes) +
         " result:" + result[int(s.result)] + " popups:" + popups[int(s.popups)];
}

// One expected row. The checks are plain function pointers, which the table's captureless lambdas
// convert to. The agent and tool checks test the concrete class, and madeItsRecord also wants the
// other two records absent.
struct KnownPlatform {
  fl::RuntimePlatform platform;
  const char* optionName;
  const char* logName;
  bool (*isItsAgent)(AdAgent*);
  bool (*isItsTool)(LmTool*);
  bool (*madeItsRecord)(const LmCommonConfig&);
  const char* answers;
};

// What the three platforms decided before they had profiles; a change here changes what a
// player sees on that platform.
TEST(PlatformProfiles, TheThreePlatformsAnswerAsTheyAlwaysBehaved) {
  // The pieces of an answers text are joined into one literal, so the space ending a piece is part
  // of the comparison; without it "lift:170" and "system-language:no" would run together.
  const KnownPlatform known[] = {
      {fl::RuntimePlatform::Editor, "editor", "编辑器",
       [](AdAgent* a) { return dynamic_cast<LmAdAgentDebug*>(a) != nullptr; },
       [](LmTool* t) { return dynamic_cast<LmToolDebug*>(t) != nullptr; },
       [](const LmCommonConfig& c) { return c.debugConfig && !c.androidConfig && !c.wechatConfig; },
       "config:test logs-all:yes reports:off real-name:no move-banner:no lift:170 "
       "system-language:no web-bundles:no | levels:yes custom:no host-menu:yes hides-icon:no "
       "all-modes:yes result:as-tested popups:none"},
      {fl::RuntimePlatform::Android, "android", "Android",
       [](AdAgent* a) { return dynamic_cast<LmAdAgentNativeAndroid*>(a) != nullptr; },
       [](LmTool* t) { return dynamic_cast<LmToolNativeAndroid*>(t) != nullptr; },
       [](const LmCommonConfig& c) { return c.androidConfig && !c.debugConfig && !c.wechatConfig; },
       "config:host logs-all:no reports:host real-name:yes move-banner:no lift:0 "
       "system-language:yes web-bundles:no | levels:yes custom:no host-menu:yes hides-icon:yes "
       "all-modes:no result:banner popups:configured"},
      {fl::RuntimePlatform::WeChat, "wechat", "微信小游戏",
       [](AdAgent* a) { return dynamic_cast<LmAdAgentWechat*>(a) != nullptr; },
       [](LmTool* t) { return dynamic_cast<LmToolWechat*>(t) != nullptr; },
       [](const LmCommonConfig& c) { return c.wechatConfig && !c.debugConfig && !c.androidConfig; },
       "config:wechat logs-all:no reports:server real-name:no move-banner:yes lift:0 "
       "system-language:yes web-bundles:yes | levels:yes custom:yes host-menu:no hides-icon:no "
       "all-modes:yes result:mini-game popups:always"},
  };
  fl::World world;
  // A mini-game section, the strictest: every platform's record reads it.
  const auto section = nlohmann::ordered_json::parse(
      R"({"app_id": "wx1", "banner_configs": [], "version": "2.0.1", "reward_video_pos_id": "rv",
          "interstitial_configs": {}, "channel": "store"})");
  for (const KnownPlatform& k : known) {
    SCOPED_TRACE(k.optionName);
    const PlatformProfile* profile = platformProfileNamed(k.optionName);
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->platform, k.platform);
    EXPECT_STREQ(profile->logName, k.logName);
    // The temporary owner returned by makeAdAgent() lives until the end of this statement, so the
    // raw pointer stays valid during the check.
    EXPECT_TRUE(k.isItsAgent(profile->makeAdAgent().get()));
    EXPECT_TRUE(k.isItsTool(profile->makeTool().get()));
    // A fresh config for each row: a shared one could still carry the previous platform's record
    // and fail madeItsRecord.
    LmCommonConfig config;
    EXPECT_TRUE(profile->readLocalConfig(config, section));
    EXPECT_TRUE(k.madeItsRecord(config));
    EXPECT_EQ(answers(*profile), k.answers);
  }
}

}  // namespace
}  // namespace kit
