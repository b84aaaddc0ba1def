#pragma once
// LmAdAgentDebug: the editor's ad agent. Banners, interstitials and icons are the kit's own
// widgets (LmUtils::createNativeBanner and friends); rewarded videos are granted at once.
// Unlike the other agents it sets no timed interstitial when "ad_location_configs" is empty
// or absent, and reads "interval_time_show_cp" as a float.
#include "kit/ads/ad_agent_common.h"

namespace kit {

class LmAdAgentDebug final : public AdAgentCommon {
 public:
  void init() override {}
  /// onSuccess at once (before the request returns); no event, no log.
  void showReardVideo(RewardVideoCallBackPtr rewardVideoCallBack) override;
  void showIntersititialVideoAd() override {}
  void showCustomAd(LmAdParame) override {}
  void hideCustomAd(int) override {}

 private:
  void showBannerTimerTask(int location, bool isTimerRefresh) override;
  void hideBannerAction() override;
  void showIntersititialAction(const LmAdParame& lmAdParame) override;
  void showNativeIconAction(LmAdParame& lmAdParame) override;
  void refreshNativeIconAction(const LmAdParame& lmAdParame) override;
  void hideNativeIconAction() override;
  bool timedInterstitialNeedsList() const override { return true; }
  float timedInterstitialInterval() const override;
  std::string bannerRefreshLog(int seconds) const override;
};

}  // namespace kit
