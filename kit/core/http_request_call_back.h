#pragma once
// HttpRequestCallBack: the pair of text callbacks of a kit HTTP request.
#include <functional>
#include <string>

namespace kit {

struct HttpRequestCallBack {
  HttpRequestCallBack() = default;
  HttpRequestCallBack(std::function<void(std::string)> onSuccess,
                      std::function<void(std::string)> onFail)
      : onSuccess(std::move(onSuccess)), onFail(std::move(onFail)) {}
  /// Gets the answer's body.
  std::function<void(std::string)> onSuccess;
  /// Gets the error text (transport failure or error status); the body is not passed on.
  std::function<void(std::string)> onFail;
};

}  // namespace kit
