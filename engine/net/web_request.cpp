#include "engine/net/web_request.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/log.h"
#include "engine/net/redirect_policy.h"
#include "engine/net/web_transport.h"

namespace fl {

struct WebRequest::Transfer {
  CURL* easy = nullptr;
  std::shared_ptr<WebTransport> transport;
  std::string form;
  std::string received;
  size_t maxBody = 0;
  bool tooLong = false;
  long stallSeconds = 0;
  long stallBytes = 0;
  bool crossOrigin = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace {
constexpr float kDefaultConnectTimeout = 10;
constexpr float kDefaultStallSeconds = 30;
constexpr long kDefaultStallBytes = 1024;
constexpr size_t kDefaultMaxBody = 4u << 20;
constexpr int kMaxRedirects = 5;

long toMilliseconds(float seconds, float fallback) {
  if (!(seconds > 0)) seconds = fallback;
  return static_cast<long>(seconds * 1000.0f + 0.5f);
}

size_t receive(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<WebRequest::Transfer*>(user);
  size_t n = size * count;
  if (n > t->maxBody - t->received.size()) {
    t->tooLong = true;
    return 0;  // ends the transfer with a write error
  }
  t->received.append(data, n);
  return n;
}
}  // namespace

std::shared_ptr<WebRequest> WebRequest::get(std::string url, WebRequestOptions options) {
  return start(std::move(url), nullptr, options);
}

std::shared_ptr<WebRequest> WebRequest::postForm(std::string url, const FormFields& fields,
                                                 WebRequestOptions options) {
  std::string form = formEncode(fields);
  return start(std::move(url), &form, options);
}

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
  t->maxBody = options.maxBodyBytes > 0 ? options.maxBodyBytes : kDefaultMaxBody;
  t->stallSeconds = options.stallSeconds > 0 ? std::max(1L, std::lround(options.stallSeconds))
                                             : static_cast<long>(kDefaultStallSeconds);
  t->stallBytes =
      options.stallSeconds > 0 && options.stallBytes > 0 ? options.stallBytes : kDefaultStallBytes;
  t->crossOrigin = options.crossOriginRedirects;
  request->currentUrl_ = request->url_;
  curl_easy_setopt(easy, CURLOPT_URL, request->url_.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are followed here, one at a time, so that each target can be checked first.
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                   toMilliseconds(options.connectTimeout, kDefaultConnectTimeout));
  if (options.totalTimeout > 0)
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, toMilliseconds(options.totalTimeout, 0));
  // The stall check is an average rate over the whole window.
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, t->stallSeconds);
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT,
                   std::max(1L, (t->stallBytes + t->stallSeconds - 1) / t->stallSeconds));
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &receive);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorBuffer);
  curl_easy_setopt(easy, CURLOPT_PRIVATE, request.get());
  if (form) {
    t->form = *form;
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    // A kept-alive connection the server has dropped would make libcurl send the POST again
    // on a new one: a POST always opens its own connection.
    curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t->form.c_str());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->form.size()));
  }
  request->transfer_ = std::move(t);
  transport->add(request.get());
  return request;
}

WebRequest::WebRequest(std::string url, bool post) : url_(std::move(url)), post_(post) {}

WebRequest::~WebRequest() {
  releaseTransfer();
}

void* WebRequest::easyHandle() const {
  return transfer_ ? transfer_->easy : nullptr;
}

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
  std::string error;
  char* location = nullptr;
  if (code == CURLE_OK && status >= 300 && status < 400 &&
      curl_easy_getinfo(transfer_->easy, CURLINFO_REDIRECT_URL, &location) == CURLE_OK &&
      location) {
    std::string why;
    if (follow(location, status, why)) return;
    error = "redirect to " + std::string(location) + " not followed: " + why;
  } else if (code == CURLE_WRITE_ERROR && transfer_->tooLong) {
    error = "answer longer than " + std::to_string(transfer_->maxBody) + " bytes";
  } else if (code == CURLE_OPERATION_TIMEDOUT &&
             std::string_view(transfer_->errorBuffer).starts_with("Operation too slow")) {
    error = "stalled: less than " + std::to_string(transfer_->stallBytes) + " bytes in " +
            std::to_string(transfer_->stallSeconds) + " s";
  } else if (code != CURLE_OK) {
    error = curl_easy_strerror(code);
    if (transfer_->errorBuffer[0]) error += std::string(": ") + transfer_->errorBuffer;
  } else if (status >= 400) {
    error = "HTTP " + std::to_string(status);
  }
  body_ = std::move(transfer_->received);
  releaseTransfer();
  finish(status, std::move(error));
}

bool WebRequest::follow(const std::string& location, long status, std::string& why) {
  if (redirects_ >= kMaxRedirects) {
    why = "more than " + std::to_string(kMaxRedirects) + " redirects";
    return false;
  }
  why = redirectRefusal(currentUrl_, location, transfer_->crossOrigin);
  if (!why.empty()) return false;
  ++redirects_;
  currentUrl_ = location;
  auto transport = transfer_->transport;
  transport->remove(this);
  CURL* easy = transfer_->easy;
  curl_easy_setopt(easy, CURLOPT_URL, currentUrl_.c_str());
  // 307 and 308 repeat the request as it was; the others go on with a GET, as browsers do.
  if (post_ && status != 307 && status != 308) curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  transfer_->received.clear();
  transfer_->errorBuffer[0] = 0;
  transport->add(this);
  return true;
}

WaitFor untilDone(const std::shared_ptr<WebRequest>& request) {
  return WaitFor{std::static_pointer_cast<WaitCondition>(request)};
}

void WebRequest::finish(long status, std::string error) {
  done_ = true;
  status_ = status;
  error_ = std::move(error);
  if (!error_.empty()) {
    body_.clear();
    log::warning(std::string("web request ") + method() + " " + url_ + " failed: " + error_);
  }
}

}  // namespace fl
