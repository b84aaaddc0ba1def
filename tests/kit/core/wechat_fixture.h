#pragma once
// WeChat kit tests: the simulated platform attached to the world, the local analytics server on
// 127.0.0.1 as the kit's server, a stored-settings folder and a controlled wall clock. The kit
// starts as the mini-game does: platform login, analytics login, server init.
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/storage/stored_settings.h"
#include "kit/ads/lm_ad_manager.h"
#include "kit/analytics/lm_game_analytics.h"
#include "kit/hosts/simulated_wechat_platform.h"
#include "tests/kit/core/kit_fixture.h"
#include "tools/analytics-server/analytics_server.h"

namespace kit::test {

/// The mini-game's local configuration (the "wechat" section is the current one).
inline const char* kWeChatLocalConfig = R"({"other": {"dn_app_id": "app-7"},
  "wechat": {"app_id": "wx1", "banner_configs": [], "version": "2.0.1",
             "reward_video_pos_id": "local-unit", "interstitial_configs": []}})";

class WeChatKitTest : public KitTest {
 protected:
  WeChatKitTest() {
    fl::StoredSettings::open(dir() + "/data");
    fl::application::setPlatform(fl::RuntimePlatform::WeChat);
    fl::application::setScreenSize(1080, 1920);
    LmUtils::setTimeSource([this] { return nowMs; });
    LmGameAnalytics::resetQueue();
    writeConfig(kWeChatLocalConfig);
  }
  ~WeChatKitTest() override {
    LmUtils::resetKit();
    LmGameAnalytics::resetQueue();
    fl::wechat::install(nullptr);
    server.reset();
    fl::StoredSettings::closeCurrent();
    LmGameAnalytics::setMainUrl("https://analytics.flushline.example/");
  }

  /// Starts the server with `appData` as its server configuration, the platform with
  /// `platformOptions`, then the kit, and waits for server init.
  void startWeChat(const std::string& appData, fl::SimulatedWeChatOptions platformOptions = {}) {
    flushline::tools::AnalyticsServerOptions o;
    o.appData = appData;
    o.firstUid = 5000;
    std::string error;
    server = flushline::tools::AnalyticsServer::start(o, 0, error);
    ASSERT_TRUE(server) << error;
    ASSERT_TRUE(LmGameAnalytics::setMainUrl(server->baseUrl()));
    platform = std::make_shared<fl::SimulatedWeChatPlatform>(std::move(platformOptions));
    fl::wechat::install(platform);
    fl::SimulatedWeChatPlatform::attach(platform, world);
    startKit();
    waitUntil([] { return LmUtils::commonIsInit; });
    ASSERT_TRUE(LmUtils::commonIsInit);
  }
  /// Steps short frames (real time passing for the HTTP client) until `done` or 5 s.
  template <typename F>
  void waitUntil(F done) {
    for (int i = 0; i < 2500 && !done(); ++i) {
      world.step(0);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  /// Steps frame time (and the wall clock) in quarter-second frames.
  void seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 4 + 0.5f); ++i) {
      nowMs += 250;
      world.step(0.25f);
    }
  }
  /// The queued events as "status" numbers, oldest first.
  static std::vector<int> queuedStatuses() {
    std::vector<int> out;
    for (const EventAdInfo& e : LmGameAnalytics::eventAdList)
      out.push_back(static_cast<int>(e.adStatus));
    return out;
  }
  LmAdManager& manager() { return *LmUtils::adManager; }

  int64_t nowMs = 1'700'000'000'000;
  std::unique_ptr<flushline::tools::AnalyticsServer> server;
  std::shared_ptr<fl::SimulatedWeChatPlatform> platform;
};

}  // namespace kit::test
