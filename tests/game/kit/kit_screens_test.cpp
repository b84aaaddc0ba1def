// The screens' kit calls in a booted game: the mini-game flavour logs in to the local analytics
// server on 127.0.0.1 and reports level 1's start and win as the player draws its hint; the
// Android flavour's host sees each screen's level events and banners with cut levels offset.
#include <chrono>
#include <thread>

#include "app/kit_setup.h"
#include "engine/platform/android_host.h"
#include "engine/platform/android_host_simulated.h"
#include "engine/platform/application.h"
#include "game/shell/plat_utils.h"
#include "kit/analytics/lm_game_analytics.h"
#include "kit/core/lm_constant.h"
#include "kit/core/lm_utils.h"
#include "tests/game/drawpath/game_fixture.h"
#include "tools/analytics-server/analytics_server.h"

namespace flushline {
namespace {

class KitScreens : public gametest::DrawPath {
 protected:
  void TearDown() override {
    fl::app::tearDownKit();
    LmGameAnalytics::resetQueue();
    LmGameAnalytics::setMainUrl("https://analytics.flushline.example/");
    GameManager::openAd = false;
    PlatUtils::isWechat = false;
    fl::application::setPlatform(fl::RuntimePlatform::Editor);
    server.reset();
    DrawPath::TearDown();
  }
  /// Turns the kit on for `platform` ("wechat" against the local server, or "android").
  void startKit(const std::string& platform) {
    fl::app::Options o;
    o.kit = true;
    o.platform = platform;
    if (platform == "wechat") {
      tools::AnalyticsServerOptions so;
      so.appData = R"({"show_log_to_console": true})";
      so.firstUid = 7000;
      std::string error;
      server = tools::AnalyticsServer::start(so, 0, error);
      ASSERT_TRUE(server) << error;
      o.analyticsUrl = server->baseUrl();
    }
    fl::application::setPlatform(platform == "wechat" ? fl::RuntimePlatform::WeChat
                                                      : fl::RuntimePlatform::Android);
    ASSERT_TRUE(fl::app::setUpKit(o, world));
  }
  /// Short frames with real time passing (for the HTTP client) until `done` or 5 s.
  template <typename F>
  bool waitUntil(F done) {
    for (int i = 0; i < 2500 && !done(); ++i) {
      step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  /// The decoded bodies of the level events the server got.
  std::vector<std::string> levelBodies() const {
    std::vector<std::string> out;
    for (auto& r : server->requests())
      if (r.path == "/ae/glevel") out.push_back(r.data);
    return out;
  }
  /// Plays draw-path level 1 by its hint from the menu to the result screen.
  void winLevelOne() {
    ui->mainUI->btnStartGamePvP();
    step();
    ASSERT_TRUE(gameUI()->levObj);
    for (auto& line : hint()) draw(line);
    ASSERT_TRUE(untilResult());
    ASSERT_TRUE(overUI()->isWin);
  }
  std::unique_ptr<tools::AnalyticsServer> server;
};

bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST_F(KitScreens, WeChatLogsInAndReportsTheStartAndWinOfLevelOne) {
  startKit("wechat");
  fl::StoredSettings::current().setInt("curPvPLev", 1);
  // The bundles come from the build folder, not the mini-game's web address; the screens take
  // the mini-game's branches from here on.
  boot();
  PlatUtils::isWechat = true;
  ASSERT_TRUE(waitUntil([] { return LmUtils::commonIsInit; }));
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
  boot();
  ASSERT_TRUE(waitUntil([] { return LmUtils::commonIsInit; }));
  auto host = std::dynamic_pointer_cast<fl::SimulatedAndroidHost>(
      fl::android_host::bind(LmConstant::JniClassName));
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

}  // namespace
}  // namespace flushline
