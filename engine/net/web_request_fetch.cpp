// WebRequest on the browser's Fetch API (the web build's back end; the desktop one is libcurl).
#include <emscripten/fetch.h>

#include <cstring>

#include "engine/net/fetch_outcomes.h"
#include "engine/net/transfer_end.h"
#include "engine/net/web_request.h"
#include "engine/net/web_transport.h"

namespace fl {

struct WebRequest::Transfer {
  emscripten_fetch_t* fetch = nullptr;
  std::shared_ptr<WebTransport> transport;
  std::string form;
  TransferLimits limits;
};

namespace {
const char* const kFormHeaders[] = {"Content-Type", "application/x-www-form-urlencoded", nullptr};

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

std::shared_ptr<WebRequest> WebRequest::start(std::string url, const std::string* form,
                                              WebRequestOptions options) {
  std::shared_ptr<WebRequest> request(new WebRequest(std::move(url), form != nullptr));
  if (!allowedScheme(request->url_)) {
    request->finish(0, "only http and https addresses are allowed");
    return request;
  }
  auto t = std::make_unique<Transfer>();
  t->transport = WebTransport::current();
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, form ? "POST" : "GET");
  // Redirects are the browser's (it follows them for http and https only).
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  // The browser has no stall check of its own: a total limit, when asked for, is all there is.
  t->limits = transferLimits(options);
  attr.timeoutMSecs = static_cast<unsigned>(t->limits.totalMilliseconds);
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
  // Closing a running fetch aborts it (and calls its error callback at once).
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
  // The browser calls an answer with an error status a failed fetch too: that one is an
  // answer; any other failed fetch failed in its transfer.
  if (code != 0 && end.status < 400) {
    end.cut = TransferEnd::Cut::Failed;
    end.failure = fetch->statusText[0] ? std::string("transfer failed: ") + fetch->statusText
                                       : std::string("could not reach the server");
  }
  TransferAnswer answer = answerOf(end, transfer_->limits);
  if (answer.error.empty() && end.bodyBytes > 0) body_.assign(fetch->data, end.bodyBytes);
  releaseTransfer();
  finish(answer.status, std::move(answer.error));
}

}  // namespace fl
