// Server answers: a local server on 127.0.0.1 answers the kit's login with the input; the kit
// takes the answer (user id, server configuration) and goes on with its start-up.
#include <httplib.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "engine/core/world.h"
#include "engine/storage/stored_settings.h"
#include "fuzz/kit_support.h"
#include "kit/analytics/lm_game_analytics.h"

namespace {

// Answers a POST to any path with one stored body, from its own thread. The mutex guards answer_,
// which the fuzzing thread replaces while a request may be reading it.
class AnsweringServer {
 public:
  AnsweringServer() {
    server_.Post(".*", [this](const httplib::Request&, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      res.set_content(answer_, "application/json");
    });
    // Binding before the thread starts means the port is known by the time baseUrl() can be
    // called.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~AnsweringServer() {
    // Ends the listen call in the thread; without it join() would not return.
    server_.stop();
    thread_.join();
  }
  void answer(std::string body) {
    std::lock_guard lock(mutex_);
    answer_ = std::move(body);
  }
  std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  httplib::Server server_;
  std::mutex mutex_;
  std::string answer_;
  int port_ = 0;
  std::thread thread_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using kit::LmGameAnalytics;
  using kit::LmUtils;
  fl::fuzz::quietLog();
  // One server and port serve the whole process; only the answer changes between inputs.
  static AnsweringServer server;
  static bool once = [] {
    fl::StoredSettings::open((fl::fuzz::scratch("answer") / "data").string());
    fl::fuzz::writeKitConfig(fl::fuzz::kGoodKitConfig);
    return true;
  }();
  (void)once;
  server.answer(std::string(fl::fuzz::text(data, size)));
  // Clears the store and the kit, so what one input's answer left behind cannot affect the next.
  fl::StoredSettings::current().deleteAll();
  fl::fuzz::resetKit();
  {
    fl::World world;
    fl::fuzz::startKit(world, fl::RuntimePlatform::WeChat);
    // Must be in place before login(), so that a request for device information is answered at
    // once.
    kit::LmUtils::lmTool = std::make_unique<fl::fuzz::QuietTool>();
    kit::LmGameAnalytics::setMainUrl(server.baseUrl());
    bool done = false;
    kit::LmGameAnalytics::login([&](bool, std::string) { done = true; });
    // The reply crosses a real socket, so world steps alternate with short sleeps. The cap of 2000
    // turns asks for about 0.4 s of sleep in total, after which the run goes on without an answer.
    for (int i = 0; i < 2000 && !done; ++i) {
      world.step(fl::FrameClock::kFixedStep);
      if (!done) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    kit::LmUtils::getConfigIntValue("banner_refresh_time", 0);
    kit::LmUtils::getConfigBooleanValue("show_log_to_console", false);
    world.step(fl::FrameClock::kFixedStep);
  }
  // Runs after the block above has destroyed the world and its nodes.
  fl::fuzz::resetKit();
  return 0;
}
