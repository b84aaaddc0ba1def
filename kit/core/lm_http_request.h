#pragma once
// LmHttpRequest: one HTTP GET or form POST as a routine, reporting through HttpRequestCallBack.
//
// Start them with LmUtils::sendGetRequest / sendPostRequest (routines on the kit component).
// Every request has finite time-outs (defaultOptions), so a hung server cannot stall a caller
// for ever. A routine stopped before the answer releases its request and calls nothing.
#include <optional>
#include <string>

#include "engine/net/form_encoding.h"
#include "engine/net/web_request.h"
#include "engine/time/routine.h"
#include "kit/core/http_request_call_back.h"

namespace flushline {

class LmHttpRequest {
 public:
  /// Time-outs of every kit request: 10 s to connect, 20 s for the whole transfer.
  static fl::WebRequestOptions defaultOptions;

  static fl::Routine GetRequest(std::string url, std::optional<HttpRequestCallBack> callBack);
  /// `form` goes as a URL-encoded UTF-8 form body, fields in order.
  static fl::Routine PostRequest(std::string url, fl::FormFields form,
                                 std::optional<HttpRequestCallBack> callBack);
};

}  // namespace flushline
