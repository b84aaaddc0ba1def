#pragma once
// RewardVideoCallBack: the outcome of one rewarded-video request. Exactly one of the two
// functions is invoked for a request that reaches a result; either may be empty.
#include <functional>
#include <memory>
#include <string>

namespace kit {

class RewardVideoCallBack {
 public:
  RewardVideoCallBack() = default;
  RewardVideoCallBack(std::function<void()> onSuccess, std::function<void(std::string)> onFail)
      : onSuccess(std::move(onSuccess)), onFail(std::move(onFail)) {}

  std::function<void()> onSuccess;
  /// Gets the failure text.
  std::function<void(std::string)> onFail;
};

/// Requests pass the callback by pointer; null means no callback.
using RewardVideoCallBackPtr = std::shared_ptr<RewardVideoCallBack>;

}  // namespace kit
