/*
 * Runs one web request per routine, waits for it without blocking, then logs the outcome and calls
 * at most one callback. An empty error text is what marks success. GET and POST differ only in how
 * the request is built and in GET's extra log line at the start.
 */
#include "kit/core/lm_http_request.h"

#include "engine/core/log.h"
#include "kit/core/lm_utils.h"

namespace kit {

// Shared by both request kinds, so a change here affects every request started afterwards. The
// body limit 4u << 20 is 4,194,304 bytes.
fl::WebRequestOptions LmHttpRequest::defaultOptions = [] {
  fl::WebRequestOptions o;
  o.connectTimeout = 10;
  o.totalTimeout = 0;  // a slow answer still arrives; a stalled one ends after 30 s
  o.maxBodyBytes = 4u << 20;
  o.crossOriginRedirects = false;
  return o;
}();

// Parameters are taken by value because the routine outlives the call that starts it; references
// could dangle after co_await.
fl::Routine LmHttpRequest::GetRequest(std::string url,
                                      std::optional<HttpRequestCallBack> callBack) {
  LmUtils::showLog("GetRequest #url=" + url, LmLogType::Info);
  auto request = fl::WebRequest::get(url, defaultOptions);
  co_await fl::WaitFor{request};
  if (request->error().empty()) {
    LmUtils::showLog("GetRequest success result:" + fl::log::excerpt(request->body()),
                     LmLogType::Info);
    // Both the pair and each function in it are optional, and calling an empty std::function would
    // throw.
    if (callBack && callBack->onSuccess) callBack->onSuccess(request->body());
  } else {
    LmUtils::showLog("GetRequest #url=" + url + " #erro:" + request->error(), LmLogType::Info);
    if (callBack && callBack->onFail) callBack->onFail(request->error());
  }
}

fl::Routine LmHttpRequest::PostRequest(std::string url, fl::FormFields form,
                                       std::optional<HttpRequestCallBack> callBack) {
  auto request = fl::WebRequest::postForm(url, form, defaultOptions);
  co_await fl::WaitFor{request};
  if (request->error().empty()) {
    LmUtils::showLog("PostRequest success result:" + fl::log::excerpt(request->body()),
                     LmLogType::Info);
    if (callBack && callBack->onSuccess) callBack->onSuccess(request->body());
  } else {
    LmUtils::showLog("PostRequest #url=" + url + " #erro:" + request->error(), LmLogType::Info);
    if (callBack && callBack->onFail) callBack->onFail(request->error());
  }
}

}  // namespace kit
