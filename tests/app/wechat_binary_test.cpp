// Plays the built game headless as the mini-game: its bundles come over HTTP from a local asset
// server and it logs in to the local analytics server, within a short script, every run alike.
#include <httplib.h>

#include <algorithm>
#include <mutex>
#include <thread>
#include <vector>

#include "tests/support/headless_game.h"
#include "tools/analytics-server/analytics_server.h"

namespace {

using fl::test::GameDump;

// Each test gets its own two servers and folder. The asset server's threads write to assetPaths
// through this fixture, so TearDown has to end them before the members are destroyed.
class WeChatBinary : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    flushline::tools::AnalyticsServerOptions options;
    options.appData = R"({"isHideDashHallMode": false})";
    analytics = flushline::tools::AnalyticsServer::start(options, 0, error);
    ASSERT_TRUE(analytics) << error;
    ASSERT_TRUE(
        assets.set_mount_point("/", std::string(FLUSHLINE_BINARY_DIR) + "/StreamingAssets"));
    // The logger runs on the server's own threads, hence the lock here and around the read in the
    // test.
    assets.set_logger([this](const httplib::Request& req, const httplib::Response&) {
      std::lock_guard lock(mutex);
      assetPaths.push_back(req.path);
    });
    // Binding happens on the test's thread, so the port is known before any game starts;
    // listen_after_bind then blocks its own thread until stop().
    assetPort = assets.bind_to_any_port("127.0.0.1");
    ASSERT_GT(assetPort, 0);
    assetThread = std::thread([this] { assets.listen_after_bind(); });
  }
  void TearDown() override {
    assets.stop();
    // TearDown also runs when an assertion in SetUp failed, perhaps before the thread was started.
    // Joining a thread that never started would throw, and destroying one still running would end
    // the process.
    if (assetThread.joinable()) assetThread.join();
  }
  // The port is picked afresh for each test, so the addresses are put together here. Calls within
  // one test share the folder.
  GameDump play(const std::string& events) {
    return fl::test::playGame(folder.path(), events,
                              "--kit on --platform wechat --set hasSignDays=int:7 --asset-url "
                              "http://127.0.0.1:" +
                                  std::to_string(assetPort) + "/ --analytics-url " +
                                  analytics->baseUrl());
  }

  fl::test::TempFolder folder{"flushline-wechat-binary"};
  std::unique_ptr<flushline::tools::AnalyticsServer> analytics;
  httplib::Server assets;
  int assetPort = 0;
  std::thread assetThread;
  std::mutex mutex;
  std::vector<std::string> assetPaths;
};

TEST_F(WeChatBinary, DownloadsItsBundlesAndLogsInWithinAShortScript) {
  // The script quits at frame 20, so the menu, the four bundles and the login must all be done by
  // then.
  GameDump d = play(R"({"frame": 20, "quit": true})");
  ASSERT_TRUE(d.valid()) << d.output;
  EXPECT_TRUE(d.shown("Root/UICanvas/MainUI")) << d.output;
  for (const char* line :
       {"包名：gamerootbunle", "包名：pvplevelsbunle", "包名：pvelevelsbunle", "包名：soundbundle"})
    EXPECT_NE(d.output.find(line), std::string::npos) << line << "\n" << d.output;
  {
    std::lock_guard lock(mutex);
    EXPECT_NE(std::find(assetPaths.begin(), assetPaths.end(), "/webGl"), assetPaths.end())
        << "the manifest bundle comes first";
  }
  auto requests = analytics->requests();
  // Stops the test here when nothing was requested, as front() on an empty vector is undefined.
  ASSERT_FALSE(requests.empty()) << d.output;
  EXPECT_EQ(requests.front().path, "/as/login/v2");
  EXPECT_EQ(d.setting("st_key_uid"), "1000") << "the user id the server handed out is stored";
}

TEST_F(WeChatBinary, TwoRunsOfTheSameScriptEndInTheSameScene) {
  const std::string events =
      R"({"frame": 20, "press": "btnStartGamePvP"}, {"frame": 60, "quit": true})";
  GameDump first = play(events);
  // Clears what the first run stored, so that the second starts from the same state.
  std::filesystem::remove_all(folder.path() / "data");
  GameDump second = play(events);
  ASSERT_TRUE(first.valid() && second.valid()) << first.output;
  EXPECT_TRUE(first.shown("Root/UICanvas/GameUI")) << first.output;
  EXPECT_EQ(first.shown("Root/UICanvas/GameUI"), second.shown("Root/UICanvas/GameUI"));
  EXPECT_EQ(first.field("Root/UICanvas/GameUI/top/levNum/levNumGe", "sprite"),
            second.field("Root/UICanvas/GameUI/top/levNum/levNumGe", "sprite"));
}

}  // namespace
