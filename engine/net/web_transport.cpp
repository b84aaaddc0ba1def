// WebTransport's parts that are the same on both back ends (web_transport_curl.cpp on the
// desktop, web_transport_fetch.cpp in the browser) and the system that polls it.
#include "engine/net/web_transport.h"

#include "engine/net/web_request.h"

namespace fl {

std::shared_ptr<WebTransport> WebTransport::current() {
  if (World::exists()) return WebRequestSystem::install(World::current()).transport();
  static auto processWide = std::make_shared<WebTransport>();
  return processWide;
}

bool WebTransport::pollUntil(const WebRequest& request, float seconds) {
  return pollWhile([&] { return !request.done(); }, seconds);
}

bool WebTransport::pollUntilIdle(float seconds) {
  return pollWhile([&] { return activeTransfers() > 0; }, seconds);
}

WebRequestSystem::WebRequestSystem(std::shared_ptr<WebTransport> transport)
    : transport_(std::move(transport)) {}

void WebRequestSystem::step(const FrameClock& /*clock*/) {
  transport_->poll();
}

WebRequestSystem& WebRequestSystem::install(World& world) {
  if (auto* existing = world.system<WebRequestSystem>()) return *existing;
  return *world.addSystem(Stage::Input,
                          std::make_unique<WebRequestSystem>(std::make_shared<WebTransport>()));
}

}  // namespace fl
