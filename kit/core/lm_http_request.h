#pragma once
// LmHttpRequest: one HTTP GET or form POST as a routine, reporting through HttpRequestCallBack.
//
// Start them with LmUtils::sendGetRequest / sendPostRequest (routines on the kit component).
// Every request has a connect limit and ends when its transfer stalls (defaultOptions), so a
// hung server cannot hold a caller for ever, while a slow answer still arrives: no total limit,
// which would make a slow server receive the same report again. Answers are capped at 4 MB and
// logged as excerpts. A routine stopped before the answer releases its request and calls
// nothing.
#include <optional>
#include <string>

#include "engine/net/form_encoding.h"
#include "engine/net/web_request.h"
#include "engine/time/routine.h"
#include "kit/core/http_request_call_back.h"

namespace kit {

class LmHttpRequest {
 public:
  /// Options of every kit request: 10 s to connect, a stall of 30 s ends it, answers of at most
  /// 4 MB, redirects within the origin only.
  static fl::WebRequestOptions defaultOptions;

  static fl::Routine GetRequest(std::string url, std::optional<HttpRequestCallBack> callBack);
  /// `form` goes as a URL-encoded UTF-8 form body, fields in order.
  static fl::Routine PostRequest(std::string url, fl::FormFields form,
                                 std::optional<HttpRequestCallBack> callBack);
};

}  // namespace kit
