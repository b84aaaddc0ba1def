#pragma once
// LmAdAgentWechat: the WeChat mini-game's ad agent. The rewarded video is the platform's
// rewarded-video object (fl::wechat::current()), made once at server init from
// "reward_video_pos_id"; every step of it is reported as an ad event (LmGameAnalytics).
// Banners, interstitials and native template ads go to the five Bep hooks below (log lines); icons
// only run their refresh timer. Switches, refresh timers and the timed interstitial are shared.
//
// The pending reward callback is a single field: a new showReardVideo replaces it, and each
// platform outcome invokes it once and clears it.
#include <memory>
#include <string>

#include "engine/platform/wechat_platform.h"
#include "kit/ads/ad_agent_common.h"

namespace kit {

class LmAdAgentWechat final : public AdAgentCommon {
 public:
  void init() override {}
  void showReardVideo(RewardVideoCallBackPtr rewardVideoCallBack) override;
  void showIntersititialVideoAd() override {}
  void showCustomAd(LmAdParame lmAdParame) override;
  void hideCustomAd(int location) override;

  // The mini-game's display hooks: in this build they only write a kit log line (Info, so seen
  // after server init with "show_log_to_console" on): "showBepBannerAd:<location>",
  // "hideBepBannerAd", "showBepIntersititialAd:<location>", "showBepCustomAd:<record JSON>",
  // "hideBepCustomAd:<location>". The platform shows nothing else.
  static void showBepBannerAd(int param);
  static void hideBepBannerAd();
  static void showBepIntersititialAd(int param);
  static void showBepCustomAd(const std::string& param);
  static void hideBepCustomAd(int location);

  /// The platform's object (null before initAdConfig, or without a platform).
  const std::shared_ptr<fl::WeChatRewardedVideoAd>& rewardedVideoAdForTests() const {
    return rewardedVideoAd;
  }
  bool hasPendingCallBack() const { return rewardVideoCallBack != nullptr; }

 private:
  void showBannerTimerTask(int location, bool isTimerRefresh) override;
  void hideBannerAction() override { hideBepBannerAd(); }
  void showIntersititialAction(const LmAdParame& lmAdParame) override;
  /// Screen size into the record, no parent, no display; the refresh timer only logs.
  void showNativeIconAction(LmAdParame& lmAdParame) override;
  void refreshNativeIconAction(const LmAdParame&) override {}
  void hideNativeIconAction() override {}
  void logLocationList(const nlohmann::ordered_json& list) override;
  void afterInitAdConfig() override { initRewardVideoAd(); }
  void initRewardVideoAd();
  /// Invokes the pending callback's onFail with `text` (when there is one) and clears it.
  void failPending(const std::string& text);

  std::shared_ptr<fl::WeChatRewardedVideoAd> rewardedVideoAd;
  RewardVideoCallBackPtr rewardVideoCallBack;
  std::string videoId;
  /// Handlers hold this, not the agent: they go quiet once the agent is gone.
  std::shared_ptr<LmAdAgentWechat*> self_ = std::make_shared<LmAdAgentWechat*>(this);
};

}  // namespace kit
