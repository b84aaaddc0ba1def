#pragma once
// A bare TCP server on 127.0.0.1 at a free port for tests that need byte-level control over
// the answer: each accepted connection runs `serve(fd, n)` on its own thread (n counts the
// connections from 0). Every wait is bounded, and the destructor stops and joins everything.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace fl::testing {

class RawServer {
 public:
  using Serve = std::function<void(int fd, int connection)>;

  explicit RawServer(Serve serve) : serve_(std::move(serve)) {
    listen_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    ::listen(listen_, 16);
    acceptor_ = std::thread([this] { acceptLoop(); });
  }
  ~RawServer() {
    stopping_ = true;
    acceptor_.join();
    for (auto& t : handlers_) t.join();
    close(listen_);
  }

  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  int port() const { return port_; }
  bool stopping() const { return stopping_; }

  /// Sleeps about `ms` milliseconds, less when the server stops meanwhile.
  void pause(int ms) const {
    for (int i = 0; i < ms / 10 && !stopping_; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }

 private:
  void acceptLoop() {
    int n = 0;
    while (!stopping_) {
      pollfd p{listen_, POLLIN, 0};
      if (poll(&p, 1, 20) <= 0) continue;
      int fd = accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      handlers_.emplace_back([this, fd, i = n++] {
        serve_(fd, i);
        close(fd);
      });
    }
  }

  Serve serve_;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  std::vector<std::thread> handlers_;  // touched by the acceptor only until it is joined
};

/// One HTTP request as it arrived.
struct RawRequest {
  std::string method, path, headers, body;
  bool complete = false;
};

/// Reads one request (headers and a Content-Length body) within `timeoutMs`; incomplete on end
/// of stream or time-out.
inline RawRequest readRequest(int fd, int timeoutMs = 3000) {
  RawRequest r;
  std::string data;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  size_t headerEnd = std::string::npos, want = 0;
  for (;;) {
    if (headerEnd == std::string::npos &&
        (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
      r.headers = data.substr(0, headerEnd);
      size_t at = r.headers.find("Content-Length: ");
      want = at == std::string::npos ? 0 : std::stoul(r.headers.substr(at + 16));
    }
    if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + want) break;
    int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(
                       deadline - std::chrono::steady_clock::now())
                       .count());
    pollfd p{fd, POLLIN, 0};
    if (left <= 0 || poll(&p, 1, left) <= 0) return r;
    char buffer[16384];
    ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) return r;
    data.append(buffer, size_t(n));
  }
  r.body = data.substr(headerEnd + 4, want);
  size_t sp = r.headers.find(' '), sp2 = r.headers.find(' ', sp + 1);
  r.method = r.headers.substr(0, sp);
  r.path = r.headers.substr(sp + 1, sp2 - sp - 1);
  r.complete = true;
  return r;
}

/// Sends all of `bytes`; false when the peer has gone.
inline bool sendAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n <= 0) return false;
    bytes.remove_prefix(size_t(n));
  }
  return true;
}

/// A complete answer with `status`, extra header lines (each ending in CRLF) and `body`.
inline std::string answer(int status, const std::string& body, const std::string& headers = "") {
  return "HTTP/1.1 " + std::to_string(status) +
         " X\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + headers + "\r\n" + body;
}

}  // namespace fl::testing
