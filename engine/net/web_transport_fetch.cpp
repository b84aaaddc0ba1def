// WebTransport on the browser's Fetch API: the browser runs the transfers between frames and
// its callbacks note which ended; poll() completes those in the frame, and cuts the ones that
// have stalled.
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/core/log.h"
#include "engine/net/fetch_outcomes.h"
#include "engine/net/fetch_transfer.h"
#include "engine/net/web_transport.h"

namespace fl {

namespace fetch_outcomes {
namespace {
std::unordered_map<const void*, bool>& table() {
  static std::unordered_map<const void*, bool> ended;
  return ended;
}
}  // namespace

void note(const void* fetch, bool succeeded) {
  table()[fetch] = succeeded;
}

std::optional<bool> take(const void* fetch) {
  auto it = table().find(fetch);
  if (it == table().end()) return std::nullopt;
  bool succeeded = it->second;
  table().erase(it);
  return succeeded;
}

void forget(const void* fetch) {
  table().erase(fetch);
}
}  // namespace fetch_outcomes

struct WebTransport::Impl {
  std::vector<WebRequest*> running;
};

WebTransport::WebTransport() : impl_(std::make_unique<Impl>()) {}

WebTransport::~WebTransport() = default;

void WebTransport::add(WebRequest* request) {
  impl_->running.push_back(request);
}

void WebTransport::remove(WebRequest* request) {
  auto it = std::find(impl_->running.begin(), impl_->running.end(), request);
  if (it != impl_->running.end()) impl_->running.erase(it);
}

void WebTransport::poll() {
  // Completing a request may start or drop others: walk a snapshot, skipping the gone ones.
  std::vector<WebRequest*> snapshot = impl_->running;
  double now = fetch_transfer::nowSeconds();
  for (WebRequest* request : snapshot) {
    if (std::find(impl_->running.begin(), impl_->running.end(), request) == impl_->running.end())
      continue;
    WebRequest::Transfer& t = *request->transfer_;
    if (auto succeeded = fetch_outcomes::take(t.fetch))
      request->completeTransfer(*succeeded ? fetch_transfer::kSucceeded : fetch_transfer::kFailed);
    else if (t.stallWatch.stalled(now, fetch_transfer::bytesReceived(t.fetch)))
      request->completeTransfer(fetch_transfer::kStalled);
  }
}

bool WebTransport::pollWhile(const std::function<bool()>& busy, float /*seconds*/) {
  // The browser delivers answers only between frames, so nothing can be waited for here.
  poll();
  return !busy();
}

size_t WebTransport::activeTransfers() const {
  return impl_->running.size();
}

}  // namespace fl
