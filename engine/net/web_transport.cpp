#include "engine/net/web_transport.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <vector>

#include "engine/core/log.h"
#include "engine/net/web_request.h"

namespace fl {

struct WebTransport::Impl {
  CURLM* multi = nullptr;
  std::vector<WebRequest*> running;
};

WebTransport::WebTransport() : impl_(std::make_unique<Impl>()) {
  static std::once_flag initOnce;
  std::call_once(initOnce, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
      log::error("web transport: curl could not be initialised");
  });
  impl_->multi = curl_multi_init();
  if (!impl_->multi) log::error("web transport: could not create the transfer set");
}

WebTransport::~WebTransport() {
  // Requests keep their transport alive, so none is running here.
  if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

std::shared_ptr<WebTransport> WebTransport::current() {
  if (World::exists()) return WebRequestSystem::install(World::current()).transport();
  static auto processWide = std::make_shared<WebTransport>();
  return processWide;
}

void WebTransport::add(WebRequest* request) {
  auto* easy = static_cast<CURL*>(request->transfer_ ? request->transfer_handle() : nullptr);
  (void)easy;
}

}  // namespace fl
