/*
 * Passes ad actions on to the Android host through one shared binding, made in init. If binding
 * fails, init logs it and the later actions do nothing. Records travel as JSON, so whatever the
 * host is to know must be in the record before ToJson.
 */
#include "kit/ads/lm_ad_agent_native_android.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "kit/core/lm_constant.h"
#include "kit/core/lm_utils.h"

namespace kit {

std::shared_ptr<AndroidHost> LmAdAgentNativeAndroid::androidJavaClass;

void LmAdAgentNativeAndroid::init() {
  androidJavaClass = AndroidHost::bind(LmConstant::JniClassName);
  if (!androidJavaClass)
    LmUtils::showLog(std::string("erro JNI类没有找到！ #msg=no host class ") +
                     LmConstant::JniClassName);
}

void LmAdAgentNativeAndroid::logLocationList(const nlohmann::ordered_json& list) {
  // An absent list logs "no value", which keeps it apart from an empty one, logged as [].
  fl::log::info("ad_location_configs:" + (list.is_null() ? std::string("no value") : list.dump()));
}

void LmAdAgentNativeAndroid::showBannerTimerTask(int location, bool isTimerRefresh) {
  if (androidJavaClass) androidJavaClass->showBanner(LmAdParame(location, isTimerRefresh).ToJson());
}

void LmAdAgentNativeAndroid::hideBannerAction() {
  if (androidJavaClass) androidJavaClass->hideBanner("");
}

// The record is dropped, so the host is not told the location; the switch for it was already
// checked in showIntersititialAd.
void LmAdAgentNativeAndroid::showIntersititialAction(const LmAdParame&) {
  if (androidJavaClass) androidJavaClass->showInterstitial();
}

void LmAdAgentNativeAndroid::showReardVideo(RewardVideoCallBackPtr) {
  if (androidJavaClass) androidJavaClass->showVideo();
}

void LmAdAgentNativeAndroid::showIntersititialVideoAd() {
  if (androidJavaClass) androidJavaClass->showFullScreenVideo();
}

// Writes into the record that showNativeIcon then copies for its refresh timer: the screen size is
// read once per show and resent unchanged, and with the parent cleared the timer's copy refers to
// no node.
void LmAdAgentNativeAndroid::showNativeIconAction(LmAdParame& lmAdParame) {
  lmAdParame.winSizeWidth = fl::application::screenWidth();
  lmAdParame.winSizeHeight = fl::application::screenHeight();
  lmAdParame.parent.reset();
  if (androidJavaClass) androidJavaClass->showNativeIcon(lmAdParame.ToJson());
}

void LmAdAgentNativeAndroid::refreshNativeIconAction(const LmAdParame& lmAdParame) {
  if (androidJavaClass) androidJavaClass->showNativeIcon(lmAdParame.ToJson());
}

void LmAdAgentNativeAndroid::hideNativeIconAction() {
  if (androidJavaClass) androidJavaClass->hideNativeIcon();
}

void LmAdAgentNativeAndroid::showCustomAd(LmAdParame) {}

void LmAdAgentNativeAndroid::hideCustomAd(int) {}

}  // namespace kit
