#include "engine/net/web_request.h"

#include <curl/curl.h>

#include "engine/core/log.h"
#include "engine/net/web_transport.h"

namespace fl {

struct WebRequest::Transfer {
  CURL* easy = nullptr;
  std::shared_ptr<WebTransport> transport;
  std::string form;
  std::string received;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace {
constexpr float kDefaultConnectTimeout = 10;
constexpr float kDefaultTotalTimeout = 30;

long toMilliseconds(float seconds, float fallback) {
  if (!(seconds > 0)) seconds = fallback;
  return static_cast<long>(seconds * 1000.0f + 0.5f);
}

size_t receive(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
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
  curl_easy_setopt(easy, CURLOPT_URL, request->url_.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                   toMilliseconds(options.connectTimeout, kDefaultConnectTimeout));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                   toMilliseconds(options.totalTimeout, kDefaultTotalTimeout));
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &receive);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t->received);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorBuffer);
  curl_easy_setopt(easy, CURLOPT_PRIVATE, request.get());
  if (form) {
    t->form = *form;
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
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
  if (code != CURLE_OK) {
    error = curl_easy_strerror(code);
    if (transfer_->errorBuffer[0]) error += std::string(": ") + transfer_->errorBuffer;
  } else if (status >= 400) {
    error = "HTTP " + std::to_string(status);
  }
  body_ = std::move(transfer_->received);
  releaseTransfer();
  finish(status, std::move(error));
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
