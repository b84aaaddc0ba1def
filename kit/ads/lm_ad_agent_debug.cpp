/*
 * Replaces platform ads with the kit's own widgets: each display or hide action goes to
 * LmUtils::instance and does nothing while that is null. Switches, timers and their order come
 * from AdAgentCommon.
 */
#include "kit/ads/lm_ad_agent_debug.h"

#include "kit/core/lm_utils.h"

namespace kit {

// The reward runs inside this call, so a caller must have its state ready before asking.
void LmAdAgentDebug::showReardVideo(RewardVideoCallBackPtr rewardVideoCallBack) {
  if (rewardVideoCallBack && rewardVideoCallBack->onSuccess) rewardVideoCallBack->onSuccess();
}

// Both arguments are ignored: a timed refresh calls createNativeBanner just as the first display
// does.
void LmAdAgentDebug::showBannerTimerTask(int, bool) {
  if (LmUtils* kit = LmUtils::instance.get()) kit->createNativeBanner();
}

void LmAdAgentDebug::hideBannerAction() {
  if (LmUtils* kit = LmUtils::instance.get()) kit->destroyBanner();
}

void LmAdAgentDebug::showIntersititialAction(const LmAdParame&) {
  if (LmUtils* kit = LmUtils::instance.get()) kit->createNativeIntersitial();
}

void LmAdAgentDebug::showNativeIconAction(LmAdParame& lmAdParame) {
  if (LmUtils* kit = LmUtils::instance.get()) kit->createNativeIcon(lmAdParame);
}

void LmAdAgentDebug::refreshNativeIconAction(const LmAdParame& lmAdParame) {
  if (LmUtils* kit = LmUtils::instance.get()) kit->createNativeIcon(lmAdParame);
}

void LmAdAgentDebug::hideNativeIconAction() {
  if (LmUtils* kit = LmUtils::instance.get()) kit->destroyNativeIcon();
}

// The default of -1, like 0, starts no timed interstitial.
float LmAdAgentDebug::timedInterstitialInterval() const {
  return LmUtils::getConfigFloatValue("interval_time_show_cp", -1);
}

std::string LmAdAgentDebug::bannerRefreshLog(int seconds) const {
  return "服务器Banner 配置：#refreshBannerTime:" + std::to_string(seconds);
}

}  // namespace kit
