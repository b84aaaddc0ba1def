// WebRequest on the browser's Fetch API (the web build's back end; the desktop one is libcurl).
#include <emscripten.h>

#include <cstring>

#include "engine/net/fetch_outcomes.h"
#include "engine/net/fetch_transfer.h"
#include "engine/net/redirect_policy.h"
#include "engine/net/web_transport.h"

namespace fl {

namespace {
const char* const kFormHeaders[] = {"Content-Type", "application/x-www-form-urlencoded", nullptr};

// The address the answer finally came from (after the redirects the browser followed); needs
// `size` bytes and is written to `out` when they fit.
EM_JS(int, flushline_fetch_final_url, (int id, char* out, int size), {
  var xhr = Fetch.xhrs[id - 1];
  var url = xhr && xhr.responseURL ? xhr.responseURL : "";
  var need = lengthBytesUTF8(url) + 1;
  if (need <= size) stringToUTF8(url, out, size);
  return need;
});

// Stops a running transfer. emscripten_fetch_close only lets go of it: the browser's request
// would run on and write its answer into the freed fetch.
EM_JS(void, flushline_fetch_abort, (int id), {
  var xhr = Fetch.xhrs[id - 1];
  if (xhr && xhr.readyState > 0 && xhr.readyState < 4) xhr.abort();
});

std::string finalUrl(const emscripten_fetch_t* fetch) {
  std::string url(256, '\0');
  int id = static_cast<int>(fetch->id);
  int need = flushline_fetch_final_url(id, url.data(), static_cast<int>(url.size()));
  if (need > static_cast<int>(url.size())) {
    url.resize(need);
    flushline_fetch_final_url(id, url.data(), need);
  }
  url.resize(need - 1);
  return url;
}

bool allowedScheme(const std::string& url) {
  return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

void succeeded(emscripten_fetch_t* fetch) {
  fetch_outcomes::note(fetch, true);
}
void failed(emscripten_fetch_t* fetch) {
  fetch_outcomes::note(fetch, false);
}
}  // namespace

namespace fetch_transfer {
double nowSeconds() {
  return emscripten_get_now() / 1000.0;
}

size_t bytesReceived(const emscripten_fetch_t* fetch) {
  // The browser's progress events write the count so far into the fetch (as its offset while
  // the answer comes in; as its size once it is whole).
  return static_cast<size_t>(fetch->dataOffset + fetch->numBytes);
}
}  // namespace fetch_transfer

std::shared_ptr<WebRequest> WebRequest::start(std::string url, const std::string* form,
                                              WebRequestOptions options) {
  std::shared_ptr<WebRequest> request(new WebRequest(std::move(url), form != nullptr));
  if (!allowedScheme(request->url_)) {
    request->finish(0, "only http and https addresses are allowed");
    return request;
  }
  auto t = std::make_unique<Transfer>();
  t->transport = WebTransport::current();
  t->crossOrigin = options.crossOriginRedirects;
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, form ? "POST" : "GET");
  // The browser follows redirects by itself (http and https only); where the answer came from
  // is checked once it is in. REPLACE: straight to the network, without first looking for an
  // answer stored in emscripten's IndexedDB cache (which marks the fetch 404 while it looks).
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
  t->limits = transferLimits(options);
  attr.timeoutMSecs = static_cast<unsigned>(t->limits.totalMilliseconds);
  // The browser has no stall check of its own: the transport checks this one in every poll.
  t->stallWatch = StallWatch(t->limits.stallBytes, static_cast<double>(t->limits.stallSeconds),
                             fetch_transfer::nowSeconds());
  attr.onsuccess = &succeeded;
  attr.onerror = &failed;
  if (form) {
    t->form = *form;
    attr.requestHeaders = kFormHeaders;
    attr.requestData = t->form.data();
    attr.requestDataSize = t->form.size();
  }
  t->fetch = emscripten_fetch(&attr, request->url_.c_str());
  if (!t->fetch) {
    request->finish(0, "could not start the transfer");
    return request;
  }
  auto transport = t->transport;
  request->transfer_ = std::move(t);
  transport->add(request.get());
  return request;
}

WebRequest::WebRequest(std::string url, bool post) : url_(std::move(url)), post_(post) {}

WebRequest::~WebRequest() {
  releaseTransfer();
}

void* WebRequest::transferHandle() const {
  return transfer_ ? transfer_->fetch : nullptr;
}

void WebRequest::releaseTransfer() {
  if (!transfer_) return;
  if (transfer_->transport) transfer_->transport->remove(this);
  emscripten_fetch_t* fetch = transfer_->fetch;
  // Aborted first, a running fetch is done when it is closed (no error callback comes).
  flushline_fetch_abort(static_cast<int>(fetch->id));
  emscripten_fetch_close(fetch);
  fetch_outcomes::forget(fetch);
  transfer_.reset();
}

void WebRequest::completeTransfer(int code) {
  if (!transfer_) return;
  emscripten_fetch_t* fetch = transfer_->fetch;
  TransferEnd end;
  end.status = fetch->status;
  end.bodyBytes = static_cast<size_t>(fetch->numBytes);
  if (code == fetch_transfer::kStalled) {
    end.cut = TransferEnd::Cut::Stalled;
    end.bodyBytes = fetch_transfer::bytesReceived(fetch);
  } else if (code != fetch_transfer::kSucceeded && end.status < 400) {
    // The browser calls an answer with an error status a failed fetch too: that one is an
    // answer; any other failed fetch failed in its transfer.
    end.cut = TransferEnd::Cut::Failed;
    end.failure = fetch->statusText[0] ? std::string("transfer failed: ") + fetch->statusText
                                       : std::string("could not reach the server");
  } else if (std::string where = finalUrl(fetch); !where.empty() && where != url_) {
    // The browser followed the redirects already: an answer from where the request may not
    // be led is not taken (status 0: it is not the answer asked for).
    std::string why = redirectRefusal(url_, where, transfer_->crossOrigin);
    if (!why.empty()) {
      releaseTransfer();
      finish(0, "redirect to " + where + " not followed: " + why);
      return;
    }
  }
  TransferAnswer answer = answerOf(end, transfer_->limits);
  if (answer.error.empty() && end.bodyBytes > 0) body_.assign(fetch->data, end.bodyBytes);
  releaseTransfer();
  finish(answer.status, std::move(answer.error));
}

}  // namespace fl
