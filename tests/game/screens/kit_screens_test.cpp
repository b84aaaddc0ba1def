// The screens' kit calls in a booted game: the mini-game flavour logs in to the local analytics
// server on 127.0.0.1 and reports level 1's start and win as the player draws its hint; the
// Android flavour's host sees each screen's level events and banners with cut levels offset,
// and its configuration's "channel" is the build's distribution channel.
#include "kit/platform/platform_profile.h"
#include "tests/game/screens/kit_screens_fixture.h"

namespace flushline::kittest {
namespace {

TEST_F(KitScreens, WeChatLogsInAndReportsTheStartAndWinOfLevelOne) {
  startKit("wechat");
  fl::StoredSettings::current().setInt("curPvPLev", 1);
  bootWithKit();
  auto requests = server->requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests[0].path, "/as/login/v2");
  EXPECT_TRUE(has(requests[0].data, R"("wx_code":"sim-login-code")")) << requests[0].data;
  winLevelOne();
  ASSERT_TRUE(waitUntil([&] { return levelBodies().size() >= 2; }));
  auto levels = levelBodies();
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_TRUE(has(levels[0], R"("level_id":1,"status":1,)")) << levels[0];
  EXPECT_TRUE(has(levels[1], R"("level_id":1,"status":2,)")) << levels[1];
  EXPECT_TRUE(has(levels[1], R"("uid":7000)")) << "the login's user id: " << levels[1];
}

// The host's calls on Android: a level start and its banner per mode, the result's report and
// banner; cut levels are reported 300 higher.
TEST_F(KitScreens, AndroidReportsLevelsWithCutLevelsOffsetAndShowsTheScreenBanners) {
  startKit("android");
  fl::StoredSettings::current().setInt("curPvELev", 4);
  fl::StoredSettings::current().setInt("curPvPLev", 1);
  bootWithKit();
  auto host = androidHost();
  ASSERT_TRUE(host);
  host->clearCalls();
  winLevelOne();
  step(2);
  auto calls = host->calls();
  auto index = [&](const std::string& call) {
    for (size_t i = 0; i < calls.size(); ++i)
      if (has(calls[i], call)) return int(i);
    return -1;
  };
  int start = index(R"(eventLevel(1, "start"))");
  int win = index(R"(eventLevel(1, "complete"))");
  ASSERT_GE(start, 0);
  ASSERT_GT(win, start);
  EXPECT_GT(index(R"(showBanner("{\"location\":5,)"), start) << "the draw-path banner";
  EXPECT_GT(index(R"(showBanner("{\"location\":6,)"), win) << "the result banner";

  host->clearCalls();
  overUI()->BtnBack();
  step();
  ui->mainUI->btnStartGamePvE();
  step();
  calls = host->calls();
  int cutStart = index(R"(eventLevel(304, "start"))");
  EXPECT_GE(cutStart, 0) << "cut level 4 goes out as 304";
  EXPECT_GT(index(R"(showBanner("{\"location\":4,)"), cutStart) << "the cut-mode banner";
}

// The distribution channel comes from the Android configuration's "channel" once the kit has
// read it; without the key, or off Android, it stays empty.
TEST_F(KitScreens, TheAndroidConfigurationsChannelIsTheNativeChannel) {
  startKit("android", R"({"app_id": "flushline-android-dev", "channel": "huawei"})");
  bootWithKit();
  EXPECT_EQ(PlatUtils::native_channel, "huawei");
}

TEST_F(KitScreens, AnAndroidConfigurationWithoutChannelLeavesTheNativeChannelEmpty) {
  startKit("android", R"({"app_id": "flushline-android-dev", "version": "2.0.0"})");
  bootWithKit();
  EXPECT_EQ(PlatUtils::native_channel, "");
}

TEST_F(KitScreens, TheEditorHasNoNativeChannel) {
  startKit("editor");
  bootWithKit();
  EXPECT_EQ(PlatUtils::native_channel, "");
}

// Exactly one of the three platform answers is true: the one the game was launched as, which
// is also the platform of the profile the screens ask.
TEST_F(KitScreens, ExactlyOnePlatformAnswerIsTrue) {
  struct Case {
    fl::RuntimePlatform platform;
    bool android, wechat, debug;
  };
  for (const Case& c : {Case{fl::RuntimePlatform::Android, true, false, false},
                        Case{fl::RuntimePlatform::WeChat, false, true, false},
                        Case{fl::RuntimePlatform::Editor, false, false, true}}) {
    fl::application::setPlatform(c.platform);
    const int n = static_cast<int>(c.platform);
    EXPECT_EQ(PlatUtils::isAndroid(), c.android) << n;
    EXPECT_EQ(PlatUtils::isWechat(), c.wechat) << n;
    EXPECT_EQ(PlatUtils::isDebug(), c.debug) << n;
    EXPECT_EQ(PlatUtils::profile().platform, c.platform) << n;
  }
}

}  // namespace
}  // namespace flushline::kittest
