// WebRequest's parts that are the same on both back ends (web_request_curl.cpp on the desktop,
// web_request_fetch.cpp in the browser).
#include "engine/net/web_request.h"

#include "engine/core/log.h"

namespace fl {

std::shared_ptr<WebRequest> WebRequest::get(std::string url, WebRequestOptions options) {
  return start(std::move(url), nullptr, options);
}

std::shared_ptr<WebRequest> WebRequest::postForm(std::string url, const FormFields& fields,
                                                 WebRequestOptions options) {
  std::string form = formEncode(fields);
  return start(std::move(url), &form, options);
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
