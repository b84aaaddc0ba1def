// WebTransport on libcurl's multi interface (the desktop back end).
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/net/web_request.h"
#include "engine/net/web_transport.h"

namespace fl {

// running holds plain pointers that own nothing; each request takes itself out through
// releaseTransfer() before it dies.
struct WebTransport::Impl {
  CURLM* multi = nullptr;
  // Set even when creation fails, so a failure is not retried: later calls return null and add()
  // finishes each request with an error.
  bool tried = false;
  std::vector<WebRequest*> running;

  // The transfer set, made with the first transfer: a run that sends nothing never loads curl.
  CURLM* transfers() {
    if (tried) return multi;
    tried = true;
    // curl's global setup belongs to the process, while several transports may exist.
    static std::once_flag initOnce;
    std::call_once(initOnce, [] {
      if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        log::error("web transport: curl could not be initialised");
    });
    multi = curl_multi_init();
    if (!multi) log::error("web transport: could not create the transfer set");
    return multi;
  }
};

WebTransport::WebTransport() : impl_(std::make_unique<Impl>()) {}

WebTransport::~WebTransport() {
  // Every running request holds its transport, so nothing is attached any more.
  if (impl_->multi) curl_multi_cleanup(impl_->multi);
}

// Takes ownership of nothing. On failure the request is not yet in running, so the remove() inside
// releaseTransfer() does nothing.
void WebTransport::add(WebRequest* request) {
  auto* easy = static_cast<CURL*>(request->transferHandle());
  CURLM* multi = impl_->transfers();
  CURLMcode rc = multi ? curl_multi_add_handle(multi, easy) : CURLM_BAD_HANDLE;
  if (rc != CURLM_OK) {
    request->releaseTransfer();
    request->finish(0, std::string("could not start the transfer: ") + curl_multi_strerror(rc));
    return;
  }
  impl_->running.push_back(request);
}

// Does nothing for a request that is not attached. Must come before the easy handle is cleaned up,
// since the handle is fetched from the request here.
void WebTransport::remove(WebRequest* request) {
  auto it = std::find(impl_->running.begin(), impl_->running.end(), request);
  if (it == impl_->running.end()) return;
  impl_->running.erase(it);
  curl_multi_remove_handle(impl_->multi, static_cast<CURL*>(request->transferHandle()));
}

// Two phases: curl_multi_perform moves the transfers on without waiting, then the finished ones
// are completed. A redirect followed during completion is added back at once and moves on from the
// next poll.
void WebTransport::poll() {
  if (!impl_->multi || impl_->running.empty()) return;
  int stillRunning = 0;
  CURLMcode rc = curl_multi_perform(impl_->multi, &stillRunning);
  if (rc != CURLM_OK) log::error(std::string("web transport: ") + curl_multi_strerror(rc));
  int queued = 0;
  while (CURLMsg* msg = curl_multi_info_read(impl_->multi, &queued)) {
    if (msg->msg != CURLMSG_DONE) continue;
    char* owner = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &owner);
    auto* request = reinterpret_cast<WebRequest*>(owner);
    // Only requests still in the running list are alive; the message outlives nothing else.
    if (std::find(impl_->running.begin(), impl_->running.end(), request) == impl_->running.end())
      continue;
    // The result is read before the call; completing removes the handle from the multi handle,
    // after which msg is no longer valid.
    request->completeTransfer(static_cast<int>(msg->data.result));
  }
}

// Polls before looking at the clock, so even 0 seconds gives one poll, and work that ends in the
// last poll still counts as success.
bool WebTransport::pollWhile(const std::function<bool()>& busy, float seconds) {
  auto deadline = std::chrono::steady_clock::now() +
                  std::chrono::milliseconds(static_cast<long>(seconds * 1000.0f));
  for (;;) {
    poll();
    if (!busy()) return true;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    int ready = 0;
    // Waits at most 50 ms at a time: with 120 ms left and no activity the waits are about 50, 50
    // and 20. Activity on a connection ends curl_multi_poll early.
    long wait = std::min<long>(left.count(), 50);
    if (impl_->multi)
      curl_multi_poll(impl_->multi, nullptr, 0, static_cast<int>(wait), &ready);
    else
      std::this_thread::sleep_for(std::chrono::milliseconds(wait));
  }
}

size_t WebTransport::activeTransfers() const {
  return impl_->running.size();
}

}  // namespace fl
