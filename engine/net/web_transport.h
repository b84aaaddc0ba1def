#pragma once
// WebTransport: the set of running web requests, advanced without blocking once a frame.
//
// WebRequestSystem polls a transport at Stage::Input. WebTransport::current() finds the current
// world's system or installs one on first use; with no world it is one process-wide transport
// that only advances when poll() is called (tests pump it with pollUntil). A transport stays
// alive while a request started on it is alive.
#include <cstddef>
#include <functional>
#include <memory>

#include "engine/core/world.h"

namespace fl {

class WebRequest;

class WebTransport {
 public:
  WebTransport();
  ~WebTransport();
  WebTransport(const WebTransport&) = delete;
  WebTransport& operator=(const WebTransport&) = delete;

  /// The current world's transport (installing its WebRequestSystem on first use), or the
  /// process-wide one when no world exists.
  static std::shared_ptr<WebTransport> current();

  /// Moves every transfer on as far as it can go without waiting, then completes the finished
  /// ones (their requests report done).
  void poll();
  /// Polls, waiting for network activity between polls, until `request` is done or `seconds`
  /// pass. Blocks: for tests and tools only, never inside a frame. True when done.
  bool pollUntil(const WebRequest& request, float seconds);
  /// Polls, waiting for network activity between polls, until no transfer is running or
  /// `seconds` pass. Blocks: for headless runs between frames, tests and tools. True when idle.
  bool pollUntilIdle(float seconds);
  /// Transfers started and not yet finished or cancelled.
  size_t activeTransfers() const;

 private:
  friend class WebRequest;
  bool pollWhile(const std::function<bool()>& busy, float seconds);
  void add(WebRequest* request);
  void remove(WebRequest* request);
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

/// Polls one transport in the input stage of every frame.
class WebRequestSystem : public System {
 public:
  explicit WebRequestSystem(std::shared_ptr<WebTransport> transport);
  void step(const FrameClock& clock) override;
  const std::shared_ptr<WebTransport>& transport() const { return transport_; }
  /// The world's system, installed at Stage::Input with a new transport when it has none.
  static WebRequestSystem& install(World& world);

 private:
  std::shared_ptr<WebTransport> transport_;
};

}  // namespace fl
