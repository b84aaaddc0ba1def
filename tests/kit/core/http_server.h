/*
 * Serves four fixed routes: a plain body, an echo of content type and body, a 500 with a body, and
 * one that blocks. The constructor binds the port before it starts the listening thread and
 * returns only when the server runs, so url() can be used at once.
 */
#pragma once
// A small cpp-httplib server on 127.0.0.1 (free port, own thread) for the kit's HTTP tests.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace kit::test {

class HttpServer {
 public:
  HttpServer() {
    server_.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("fine", "text/plain");
    });
    server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
    });
    server_.Post("/error", [](const httplib::Request&, httplib::Response& res) {
      res.status = 500;
      res.set_content("secret body", "text/plain");
    });
    // Holds the request for up to 1000 sleeps of 10 ms, about 10 seconds, unless the server is
    // being destroyed.
    server_.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
      for (int i = 0; i < 1000 && !stopping_; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      res.set_content("late", "text/plain");
    });
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~HttpServer() {
    // Must come before stop() and join(), or a handler still inside "/hang" would hold up the
    // shutdown until its loop ends.
    stopping_ = true;
    server_.stop();
    thread_.join();
  }
  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  httplib::Server server_;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace kit::test
