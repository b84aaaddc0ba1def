// The game's bundle manager: lookups and their error lines, file loading, and web loading from a
// local server driven by the manifest bundle.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <thread>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/bundle_writer.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/shell/assets_bundle_manager.h"

namespace flushline {
namespace {

// Serves fixed bodies by path on 127.0.0.1 and remembers what was asked for.
class BundleServer {
 public:
  // Requests are handled on the server library's own threads while the test calls put() and
  // asked() from its thread, so one mutex guards both files_ and asked_.
  BundleServer() {
    server_.Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      // Recorded before the lookup, so a path answered with 404 is listed too. The
      // missing-manifest test relies on this: it expects "/assets/webGl" although nothing was put
      // there.
      asked_.push_back(req.path);
      auto it = files_.find(req.path);
      if (it == files_.end()) {
        res.status = 404;
        return;
      }
      res.set_content(it->second, "application/octet-stream");
    });
    // With one request per connection the server closes it after the answer, so no worker waits on
    // an idle connection when the destructor stops the server.
    server_.set_keep_alive_max_count(1);
    // The system picks a free port, so test processes running side by side do not collide. Binding
    // before the thread starts means base() has its port as soon as the constructor returns.
    port_ = server_.bind_to_any_port("127.0.0.1");
    // listen_after_bind() blocks until stop(), hence the separate thread. The wait after it keeps
    // the constructor from returning before the server runs.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~BundleServer() {
    // Stop first: it makes the listening call return, and join() would otherwise wait forever.
    server_.stop();
    thread_.join();
  }
  void put(const std::string& path, std::string body) {
    std::lock_guard lock(mutex_);
    // Keys carry the "/assets/" prefix to match req.path, so put("webGl", ...) answers a request
    // for "/assets/webGl". A second put to the same path replaces the body.
    files_["/assets/" + path] = std::move(body);
  }
  std::vector<std::string> asked() {
    std::lock_guard lock(mutex_);
    return asked_;
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/assets/"; }

 private:
  httplib::Server server_;
  int port_ = -1;
  std::thread thread_;
  std::mutex mutex_;
  std::map<std::string, std::string> files_;
  std::vector<std::string> asked_;
};

std::string bundleBytes(const std::map<std::string, std::string>& entries) {
  fl::BundleWriter w;
  for (auto& [path, bytes] : entries) w.add(path, bytes);
  auto bytes = w.toBytes();
  return std::string(bytes.begin(), bytes.end());
}

// The array text is pasted in as it stands, so a test can list odd names. The result is a bundle
// whose one entry, manifest.json, holds {"bundles": [...]}.
std::string manifestBytes(const std::string& bundlesJson) {
  return bundleBytes({{"manifest.json", R"({"bundles": )" + bundlesJson + "}"}});
}

class BundleLoading : public ::testing::Test {
 protected:
  void SetUp() override {
    // Lines at the Error level go to errors, and those at other levels to infos. The sink captures
    // this fixture, so TearDown must put the old one back before the fixture goes.
    old = fl::log::setSink([this](fl::LogLevel level, std::string_view line) {
      (level == fl::LogLevel::Error ? errors : infos).emplace_back(line);
    });
    // These settings are static and outlive the test, so TearDown sets them back for whatever runs
    // next in the process.
    AssetsBundleManager::setLoadFromWeb(true);
    AssetsBundleManager::setWebLoadPath(server.base());
    manager = fl::Node::create("GameStart")->addComponent<AssetsBundleManager>();
  }
  void TearDown() override {
    AssetsBundleManager::setLoadFromWeb(false);
    AssetsBundleManager::setWebLoadPath(AssetsBundleManager::kDefaultWebLoadPath);
    fl::log::setSink(old);
  }
  // Steps frames until `done` or five seconds pass.
  void runUntil(const std::function<bool()>& done) {
    // The limit is real time, not a frame count, because the server answers on real threads.
    // Running out of time is not a failure here, so callers assert their condition afterwards.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done() && std::chrono::steady_clock::now() < until) {
      world.step(1 / 60.f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  bool logged(const std::vector<std::string>& lines, const std::string& text) const {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
  }
  // Declared before the world and therefore destroyed after it: the manager goes away while the
  // server can still answer.
  BundleServer server;
  fl::World world;
  AssetsBundleManager* manager = nullptr;
  std::vector<std::string> errors, infos;
  fl::log::Sink old;
};

TEST_F(BundleLoading, LookupsBeforeLoadingLogTheirBundlesLine) {
  struct Case {
    std::function<bool()> lookup;
    const char* line;
  };
  const Case cases[] = {
      {[this] { return manager->LoadPvpLevel(12) != nullptr; }, "pvpLevelsAB is null."},
      {[this] { return manager->LoadPveLevel(3) != nullptr; }, "pveLevelsAB is null."},
      {[this] { return manager->LoadAudioClip("bgmMain") != nullptr; }, "soundBundle is null."},
      {[this] { return manager->Load_Sprite("0") != nullptr; }, "imagebundle is null."},
      {[this] { return manager->Load_Skeleton(3) != nullptr; }, "skeltonbundle is null."},
  };
  for (const auto& c : cases) {
    // Cleared per case, so comparing the whole list proves that each lookup logs exactly one line.
    errors.clear();
    EXPECT_FALSE(c.lookup()) << c.line;
    EXPECT_EQ(errors, std::vector<std::string>{c.line});
  }
}

TEST_F(BundleLoading, WebBundlesLoadInManifestOrderAndLandByName) {
  server.put("webGl",
             manifestBytes(R"(["soundbundle", "extra", "pvplevelsbunle", "gamerootbunle"])"));
  server.put("soundbundle", bundleBytes({{"notes.txt", "la"}}));
  // A name the manager has no field for. It is still requested in its turn and logged.
  server.put("extra", bundleBytes({{"x.txt", "x"}}));
  server.put("pvplevelsbunle", bundleBytes({{"Level12.json", R"({"name": "Level12"})"}}));
  server.put("gamerootbunle", bundleBytes({{"Root.json", R"({"name": "Root"})"}}));
  int finished = 0;
  manager->loadAllAssetsBundle([&] { ++finished; });
  runUntil([&] { return finished > 0; });
  ASSERT_EQ(finished, 1);
  EXPECT_EQ(server.asked(),
            (std::vector<std::string>{"/assets/webGl", "/assets/soundbundle", "/assets/extra",
                                      "/assets/pvplevelsbunle", "/assets/gamerootbunle"}));
  EXPECT_TRUE(logged(infos, "sumAssetBundle.name == webGl"));
  EXPECT_TRUE(logged(infos, "包名：extra")) << "downloaded, though not kept";
  EXPECT_TRUE(manager->soundBundle && manager->pvpLevelsBundle && manager->gameRootBundle);
  EXPECT_FALSE(manager->imagebundle) << "not in the manifest";
  fl::Node* level = manager->LoadPvpLevel(12);
  ASSERT_TRUE(level);
  EXPECT_EQ(level->name(), "Level12(Clone)");
  EXPECT_EQ(manager->LoadPvpLevel(13), nullptr) << "a level the bundle lacks";
  // This also covers the lookup of level 13 above: a level missing from a loaded bundle gives null
  // without an error line.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(BundleLoading, MissingManifestStopsLoading) {
  int finished = 0;
  manager->loadAllAssetsBundle([&] { ++finished; });
  // The finish callback does not come on this path, so the log line is what the wait ends on.
  runUntil([&] { return logged(infos, "sumAssetBundle == null"); });
  EXPECT_TRUE(logged(infos, "sumAssetBundle == null"));
  // Thirty more frames give a late callback or a further request time to show up before both are
  // ruled out.
  for (int i = 0; i < 30; ++i) world.step(1 / 60.f);
  EXPECT_EQ(finished, 0) << "no game root without bundles";
  EXPECT_EQ(server.asked(), std::vector<std::string>{"/assets/webGl"});
}

TEST_F(BundleLoading, UnsafeManifestEntriesAreRefusedUnrequestedAndCorruptBundlesSkipped) {
  server.put("webGl", manifestBytes(
                          R"(["../secret", "a/b", "x?y=1", "x#y", "%2e%2e", "..", "soundbundle",
                              "imagebundle"])"));
  // This body is downloaded but cannot be opened. Loading must go on to imagebundle and still
  // finish, which the callback count and the request list check.
  server.put("soundbundle", "this is not a zip file");
  server.put("imagebundle", bundleBytes({{"0.png.meta", R"({"pixelsPerUnit": 100})"}}));
  int finished = 0;
  manager->loadAllAssetsBundle([&] { ++finished; });
  runUntil([&] { return finished > 0; });
  ASSERT_EQ(finished, 1);
  EXPECT_EQ(server.asked(), (std::vector<std::string>{"/assets/webGl", "/assets/soundbundle",
                                                      "/assets/imagebundle"}));
  EXPECT_FALSE(manager->soundBundle) << "a corrupt bundle stays absent";
  EXPECT_TRUE(manager->imagebundle);
  // Counted by text, so an error line about the corrupt bundle does not disturb the number. The
  // six are the entries listed before "soundbundle".
  size_t refused = std::count_if(errors.begin(), errors.end(), [](const std::string& e) {
    return e.find("is not a plain bundle name") != std::string::npos;
  });
  EXPECT_EQ(refused, 6u);
}

TEST_F(BundleLoading, FileLoadingKeepsWhatLoadsAndLogsEachNamedBundle) {
  AssetsBundleManager::setLoadFromWeb(false);
  // The build's own bundles, in the app's bundle folder.
  fl::Node* start = fl::Node::create("Other");
  auto* files = start->addComponent<AssetsBundleManager>();
  int finished = 0;
  files->loadAllAssetsBundle([&] { ++finished; });
  // No frame has been stepped since the call, so the callback must have run before
  // loadAllAssetsBundle() returned.
  EXPECT_EQ(finished, 1) << "synchronous";
  for (const char* line :
       {"包名：gamerootbunle", "包名：pvplevelsbunle", "包名：pvelevelsbunle", "包名：soundbundle"})
    EXPECT_TRUE(logged(infos, line)) << line;
  EXPECT_TRUE(files->imagebundle && files->skeltonbundle && files->soundBundle);
  EXPECT_TRUE(files->Load_Sprite("7"));
  EXPECT_TRUE(files->Load_Skeleton(3)) << "skin3";
  EXPECT_TRUE(files->LoadAudioClip("bgmMain"));
  EXPECT_FALSE(files->Load_Sprite("no-such-sprite"));
  EXPECT_TRUE(AssetsBundleManager::isPlainBundleName("soundbundle"));
}

}  // namespace
}  // namespace flushline
