#pragma once
// AdAgent: what the ad manager asks of the platform's ad agent (the manager calls nothing
// else). The manager applies its own gates first; the agent applies the per-location switches.
#include "kit/ads/lm_ad_parame.h"
#include "kit/ads/reward_video_call_back.h"

namespace fl {
class Node;
}

namespace kit {

class AdAgent {
 public:
  virtual ~AdAgent() = default;
  /// Called once right after construction; copes with the platform being absent.
  virtual void init() = 0;
  /// Shows or replaces the banner for the record's location when it allows banners, and keeps
  /// it refreshed.
  virtual void showBannerAd(LmAdParame lmAdParame) = 0;
  /// Removes the banner and stops its refresh.
  virtual void hideBannerAd() = 0;
  virtual void showIntersititialAd(LmAdParame lmAdParame) = 0;
  /// Delivers the result to the callback, or leaves it to the host's result message (Android);
  /// the callback may be null.
  virtual void showReardVideo(RewardVideoCallBackPtr rewardVideoCallBack) = 0;
  /// Shows the floating native icon and keeps it refreshed; always returns null.
  virtual fl::Node* showNativeIcon(LmAdParame lmAdParame) = 0;
  virtual void hideNativeIcon() = 0;
  virtual void showIntersititialVideoAd() = 0;
  /// Called once at the kit's server init; reads the configuration.
  virtual void initAdConfig() = 0;
  /// A native template ad where the platform has one; the record carries no parent.
  virtual void showCustomAd(LmAdParame lmAdParame) = 0;
  virtual void hideCustomAd(int location) = 0;
};

}  // namespace kit
