#pragma once
// The booted game with the service kit on, in one flavour: the editor, Android with the
// simulated host (its calls recorded), or the mini-game with the simulated WeChat platform and
// the local analytics server on 127.0.0.1. Kit log lines are captured.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/kit_setup.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/host_bridge.h"
#include "game/shell/plat_utils.h"
#include "kit/analytics/lm_game_analytics.h"
#include "kit/core/lm_constant.h"
#include "kit/core/lm_utils.h"
#include "kit/hosts/simulated_android_host.h"
#include "tests/game/drawpath/game_fixture.h"
#include "tools/analytics-server/analytics_server.h"

namespace flushline::kittest {

inline bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class KitScreens : public gametest::DrawPath {
 protected:
  void SetUp() override {
    DrawPath::SetUp();
    previousSink = fl::log::setSink(
        [this](fl::LogLevel, std::string_view line) { logLines.emplace_back(line); });
  }
  void TearDown() override {
    fl::log::setSink(std::move(previousSink));
    fl::app::tearDownKit();
    kit::LmGameAnalytics::resetQueue();
    kit::LmGameAnalytics::setMainUrl("https://analytics.flushline.example/");
    GameManager::openAd = false;
    PlatUtils::native_channel.clear();
    fl::application::setPlatform(fl::RuntimePlatform::Editor);
    server.reset();
    DrawPath::TearDown();
  }
  /// Turns the kit on for `platform` ("editor", "android" or "wechat"). `config` is the
  /// Android host's local configuration (JSON object text; empty: the app's default) or the
  /// mini-game's server configuration (empty: kit logging on).
  void startKit(const std::string& platform, const std::string& config = "") {
    fl::app::Options o;
    o.kit = true;
    o.platform = platform;
    if (platform == "wechat") {
      tools::AnalyticsServerOptions so;
      so.appData = config.empty() ? R"({"show_log_to_console": true})" : config;
      so.firstUid = 7000;
      std::string error;
      server = tools::AnalyticsServer::start(so, 0, error);
      ASSERT_TRUE(server) << error;
      o.analyticsUrl = server->baseUrl();
    } else if (platform == "android" && !config.empty()) {
      o.hostConfig = (folder / "host.json").string();
      std::filesystem::create_directories(folder);
      std::ofstream(o.hostConfig) << R"({"android": {"local_config": )" << config << "}}";
    }
    fl::application::setPlatform(platform == "wechat"    ? fl::RuntimePlatform::WeChat
                                 : platform == "android" ? fl::RuntimePlatform::Android
                                                         : fl::RuntimePlatform::Editor);
    ASSERT_TRUE(fl::app::setUpKit(o, world));
  }
  /// Boots the first scene and waits for the kit's server init (on the mini-game too, the
  /// bundles come from the build folder: the app alone switches loading from the web on).
  void bootWithKit() {
    boot();
    ASSERT_TRUE(waitUntil([] { return kit::LmUtils::commonIsInit; }));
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
  /// The simulated Android host (null on other flavours).
  std::shared_ptr<fl::SimulatedAndroidHost> androidHost() const {
    return std::dynamic_pointer_cast<fl::SimulatedAndroidHost>(
        fl::host_bridge::bind(kit::LmConstant::JniClassName));
  }
  /// The captured log lines containing `part`, in order.
  std::vector<std::string> logWith(const std::string& part) const {
    std::vector<std::string> out;
    for (auto& l : logLines)
      if (has(l, part)) out.push_back(l);
    return out;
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
  std::vector<std::string> logLines;
  fl::log::Sink previousSink;
};

}  // namespace flushline::kittest
