#pragma once
// LmAdAgentNativeAndroid: the Android app's ad agent. The host layer shows every ad; this
// agent calls the host class LmConstant::JniClassName with the records' JSON forms and adds
// the shared switches and timers. The rewarded-video result comes back as the host message
// "rewardVideoAdCallBack" to the kit node and is handled by the manager.
//
// Without a host class (binding failed) no host call is made; timers and switches still run.
#include <memory>

#include "kit/ads/ad_agent_common.h"
#include "kit/core/android_host.h"

namespace kit {

class LmAdAgentNativeAndroid final : public AdAgentCommon {
 public:
  /// Binds the host class.
  void init() override;
  /// Host "showVideo"; the callback stays with the manager.
  void showReardVideo(RewardVideoCallBackPtr rewardVideoCallBack) override;
  /// Host "showFullScreenVideo".
  void showIntersititialVideoAd() override;
  void showCustomAd(LmAdParame lmAdParame) override;
  void hideCustomAd(int location) override;

  /// The agent's own handle to the host class (empty until init, or when binding failed).
  static std::shared_ptr<AndroidHost> androidJavaClass;

 private:
  void showBannerTimerTask(int location, bool isTimerRefresh) override;
  void hideBannerAction() override;
  void showIntersititialAction(const LmAdParame& lmAdParame) override;
  void showNativeIconAction(LmAdParame& lmAdParame) override;
  void refreshNativeIconAction(const LmAdParame& lmAdParame) override;
  void hideNativeIconAction() override;
  void logLocationList(const nlohmann::ordered_json& list) override;
};

}  // namespace kit
