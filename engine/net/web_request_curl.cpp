// WebRequest on libcurl (the desktop back end; the web one is the browser's Fetch API).
#include <curl/curl.h>

#include <algorithm>
#include <string_view>

#include "engine/net/redirect_policy.h"
#include "engine/net/transfer_end.h"
#include "engine/net/web_request.h"
#include "engine/net/web_transport.h"

namespace fl {

// What one libcurl transfer needs for its whole life, redirects included. libcurl keeps raw
// pointers to this object, to errorBuffer and to the bytes of form, so it stays at one heap
// address and must outlive the easy handle.
struct WebRequest::Transfer {
  CURL* easy = nullptr;
  std::shared_ptr<WebTransport> transport;
  std::string form;
  std::string received;
  TransferLimits limits;
  bool tooLong = false;
  bool crossOrigin = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace {
constexpr int kMaxRedirects = 5;

// libcurl's write callback; with an accepted encoding set, the bytes arrive already decompressed,
// so the limit counts unpacked size. received never grows past the limit, so the subtraction
// cannot wrap. With a limit of 100 and 90 bytes held, a chunk of 10 is taken and one of 11 ends
// the transfer.
size_t receive(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<WebRequest::Transfer*>(user);
  size_t n = size * count;
  if (n > t->limits.maxBodyBytes - t->received.size()) {
    t->tooLong = true;
    return 0;  // ends the transfer with a write error
  }
  t->received.append(data, n);
  return n;
}
}  // namespace

// Gives back a request in every case: when setup fails it is already finished with status 0 and an
// error, so callers have one path to handle.
std::shared_ptr<WebRequest> WebRequest::start(std::string url, const std::string* form,
                                              WebRequestOptions options) {
  std::shared_ptr<WebRequest> request(new WebRequest(std::move(url), form != nullptr));
  auto transport = WebTransport::current();
  CURL* easy = curl_easy_init();
  if (!easy) {
    request->finish(0, "could not create a transfer");
    return request;
  }
  auto t = std::make_unique<Transfer>();
  t->easy = easy;
  t->transport = transport;
  t->limits = transferLimits(options);
  const TransferLimits& limits = t->limits;
  t->crossOrigin = options.crossOriginRedirects;
  request->currentUrl_ = request->url_;
  curl_easy_setopt(easy, CURLOPT_URL, request->url_.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are followed here, one at a time, so that each target can be checked first.
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limits.connectMilliseconds);
  // Zero leaves libcurl's default in place, which is no limit on the total time.
  if (limits.totalMilliseconds > 0)
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, limits.totalMilliseconds);
  // The stall check is an average rate over the whole window.
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, limits.stallSeconds);
  // Rounded up to whole bytes per second: 1000 bytes in 30 seconds gives 1029 / 30 = 34, where
  // plain division would give 33. The minimum is 1 because a limit of 0 turns the check off.
  // stallSeconds must not be 0.
  curl_easy_setopt(
      easy, CURLOPT_LOW_SPEED_LIMIT,
      std::max(1L, (limits.stallBytes + limits.stallSeconds - 1) / limits.stallSeconds));
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &receive);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorBuffer);
  // Lets WebTransport::poll get from a finished easy handle back to its request.
  curl_easy_setopt(easy, CURLOPT_PRIVATE, request.get());
  if (form) {
    t->form = *form;
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // A kept-alive connection the server has dropped would make libcurl send the POST again
    // on a new one: a POST always opens its own connection.
    curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
    // libcurl does not copy these bytes, hence the copy in the Transfer. The explicit size lets a
    // form contain zero bytes.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t->form.c_str());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->form.size()));
  }
  // Attached before add(), which reads the handle through transferHandle() and, on failure,
  // releases the transfer and finishes the request.
  request->transfer_ = std::move(t);
  transport->add(request.get());
  return request;
}

WebRequest::WebRequest(std::string url, bool post) : url_(std::move(url)), post_(post) {}

WebRequest::~WebRequest() {
  releaseTransfer();
}

void* WebRequest::transferHandle() const {
  return transfer_ ? transfer_->easy : nullptr;
}

// The order matters: remove() still needs the handle to detach it from the multi handle, an easy
// handle must be detached before its cleanup, and the buffers it points to go last. A second call
// does nothing.
void WebRequest::releaseTransfer() {
  if (!transfer_) return;
  if (transfer_->transport) transfer_->transport->remove(this);
  curl_easy_cleanup(transfer_->easy);
  transfer_.reset();
}

void WebRequest::completeTransfer(int curlCode) {
  if (!transfer_) return;
  auto code = static_cast<CURLcode>(curlCode);
  long status = 0;
  curl_easy_getinfo(transfer_->easy, CURLINFO_RESPONSE_CODE, &status);
  char* location = nullptr;
  // With automatic following off, libcurl reports here the absolute address it would have gone to.
  // A 3xx answer without one, such as a 304, goes on below as an ordinary answer.
  if (code == CURLE_OK && status >= 300 && status < 400 &&
      curl_easy_getinfo(transfer_->easy, CURLINFO_REDIRECT_URL, &location) == CURLE_OK &&
      location) {
    std::string why;
    if (follow(location, status, why)) return;
    // Built before releaseTransfer(), because location points into memory owned by the easy
    // handle.
    std::string error = "redirect to " + std::string(location) + " not followed: " + why;
    releaseTransfer();
    finish(status, std::move(error));
    return;
  }
  TransferEnd end;
  end.status = status;
  end.bodyBytes = transfer_->received.size();
  // libcurl reports a stall and an exceeded total time with the same code, so only the message
  // text tells them apart; the total time limit ends up as Failed.
  if (code == CURLE_WRITE_ERROR && transfer_->tooLong) {
    end.cut = TransferEnd::Cut::TooLong;
  } else if (code == CURLE_OPERATION_TIMEDOUT &&
             std::string_view(transfer_->errorBuffer).starts_with("Operation too slow")) {
    end.cut = TransferEnd::Cut::Stalled;
  } else if (code != CURLE_OK) {
    end.cut = TransferEnd::Cut::Failed;
    end.failure = curl_easy_strerror(code);
    if (transfer_->errorBuffer[0]) end.failure += std::string(": ") + transfer_->errorBuffer;
  }
  TransferAnswer answer = answerOf(end, transfer_->limits);
  // Taken before releaseTransfer() destroys the buffer, and only for an accepted answer.
  if (answer.error.empty()) body_ = std::move(transfer_->received);
  releaseTransfer();
  finish(answer.status, std::move(answer.error));
}

// Restarts the same easy handle at the next address. On false nothing has changed except why, so
// the caller can still read the transfer. True means the request has been dealt with, even if
// add() failed and finished it.
bool WebRequest::follow(const std::string& location, long status, std::string& why) {
  if (redirects_ >= kMaxRedirects) {
    why = "more than " + std::to_string(kMaxRedirects) + " redirects";
    return false;
  }
  // Judged against the address that sent the redirect, not the first one, so each hop is checked
  // on its own.
  why = redirectRefusal(currentUrl_, location, transfer_->crossOrigin);
  if (!why.empty()) return false;
  ++redirects_;
  currentUrl_ = location;
  // Keeps the transport alive through add(), which on failure destroys transfer_ and the reference
  // in it.
  auto transport = transfer_->transport;
  // A finished easy handle runs again only after being taken out of the multi handle and added
  // back.
  transport->remove(this);
  CURL* easy = transfer_->easy;
  curl_easy_setopt(easy, CURLOPT_URL, currentUrl_.c_str());
  // 307 and 308 repeat the request as it was; the others go on with a GET, as browsers do.
  if (post_ && status != 307 && status != 308) curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  // Otherwise the redirect's own body would stand in front of the final answer and count towards
  // its limit.
  transfer_->received.clear();
  transfer_->errorBuffer[0] = 0;
  transport->add(this);
  return true;
}

}  // namespace fl
