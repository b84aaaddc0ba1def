/*
 * Gives tests fixed answers to fetch: a greeting, two error statuses, a form whose content is kept
 * for inspection, and an answer that is held back. Handlers run on the server's threads while the
 * test reads their results, so the shared fields are guarded by one mutex. The constructor returns
 * once the server accepts connections, and the destructor frees held answers before it stops and
 * joins.
 */
#pragma once
// A cpp-httplib server on 127.0.0.1 at a free port, answering on its own thread.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace fl::testing {

class LocalServer {
 public:
  LocalServer() {
    server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hello from the local server", "text/plain");
    });
    server_.Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex_);
      formBody_ = req.body;
      contentType_ = req.get_header_value("Content-Type");
      fields_.assign(req.params.begin(), req.params.end());
      res.set_content("stored", "text/plain");
    });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such page", "text/plain");
    });
    server_.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("server trouble", "text/plain");
    });
    // Holds the answer until the test ends (or 10 s pass).
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      ++slowEntered_;
      entered_.notify_all();
      // Waiting gives up the mutex, so the accessors and the destructor can still take it. The
      // predicate guards against spurious wake-ups.
      released_.wait_for(lock, std::chrono::seconds(10), [this] { return release_; });
      res.set_content("late", "text/plain");
    });
    server_.set_keep_alive_max_count(1);  // answer with "Connection: close": quick shutdown
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() before the accept loop runs would be lost and leave the thread running.
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LocalServer() {
    {
      std::lock_guard lock(mutex_);
      // Set under the mutex so that a handler between its check and its sleep cannot miss the
      // notification. Without the release, shutdown could wait for the rest of the 10 s.
      release_ = true;
    }
    released_.notify_all();
    server_.stop();
    thread_.join();
  }

  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int port() const { return port_; }
  // Returns a copy, because a later request may overwrite the field once the lock is gone.
  std::string formBody() {
    std::lock_guard lock(mutex_);
    return formBody_;
  }
  std::string contentType() {
    std::lock_guard lock(mutex_);
    return contentType_;
  }
  std::vector<std::pair<std::string, std::string>> fields() {
    std::lock_guard lock(mutex_);
    return fields_;
  }
  /// Waits until a /slow request has reached the handler.
  bool waitForSlowRequest(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // The count never goes down, so an earlier request also satisfies this. A timeout of zero
    // merely looks.
    return entered_.wait_for(lock, timeout, [this] { return slowEntered_ > 0; });
  }

 private:
  httplib::Server server_;
  int port_ = -1;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable entered_, released_;
  bool release_ = false;
  int slowEntered_ = 0;
  std::string formBody_, contentType_;
  std::vector<std::pair<std::string, std::string>> fields_;
};

}  // namespace fl::testing
