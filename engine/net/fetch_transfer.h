#pragma once
// The web build's running transfer, shared by its request and its transport (which checks it
// for a stall in every poll). Private to engine/net's web back end.
#include <emscripten/fetch.h>

#include <memory>
#include <string>

#include "engine/net/stall_watch.h"
#include "engine/net/transfer_end.h"
#include "engine/net/web_request.h"

namespace fl {

struct WebRequest::Transfer {
  emscripten_fetch_t* fetch = nullptr;
  std::shared_ptr<WebTransport> transport;
  std::string form;
  TransferLimits limits;
  bool crossOrigin = false;
  StallWatch stallWatch{1, 1, 0};
};

namespace fetch_transfer {
/// completeTransfer's codes for a fetch.
constexpr int kSucceeded = 0;
constexpr int kFailed = 1;
constexpr int kStalled = 2;

/// Seconds on the page's steady clock.
double nowSeconds();
/// Bytes of the answer's body received so far.
size_t bytesReceived(const emscripten_fetch_t* fetch);
}  // namespace fetch_transfer

}  // namespace fl
