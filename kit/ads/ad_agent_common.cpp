/*
 * Turns ad requests into platform actions, gated by switches per location and repeated by timers.
 * initAdConfig fills the map that lookUp reads and may start the timed interstitial. Banner and
 * interstitial requests check their location's switch first; the icon has no such check. Banner
 * and icon each keep one refresh timer, its id in a member where -1 means none, and hiding stops
 * that timer before the platform action, so no refresh brings the ad back.
 */
#include "kit/ads/ad_agent_common.h"

#include <nlohmann/json.hpp>

#include "kit/ads/lm_ad_location.h"
#include "kit/ads/lm_ad_manager.h"
#include "kit/core/lm_timer.h"
#include "kit/core/lm_utils.h"

namespace kit {

using Json = nlohmann::ordered_json;

AdAgentCommon::~AdAgentCommon() {
  clearTimer(refreshBannerTimer);
  clearTimer(refreshIconTimer);
  clearTimer(timedInterstitialTimer);
}

void AdAgentCommon::clearTimer(int& id) {
  if (id >= 0) {
    LmTimer::ClearTimer(id);
    // Back to -1, so that a repeated call does not clear the same id twice.
    id = -1;
  }
}

LmAdConfig AdAgentCommon::lookUp(int location) const {
  auto it = adConfigs.find(location);
  return it != adConfigs.end() ? it->second : LmAdConfig{};
}

void AdAgentCommon::logLocationList(const Json&) {}

float AdAgentCommon::timedInterstitialInterval() const {
  return static_cast<float>(LmUtils::getConfigIntValue("interval_time_show_cp", -1));
}

std::string AdAgentCommon::bannerRefreshLog(int seconds) const {
  return "服务器Banner 配置：#refreshBannerTime" + std::to_string(seconds);
}

void AdAgentCommon::initAdConfig() {
  // Emptied first: if the list is now absent, lookUp falls back to default switches instead of old
  // records.
  adConfigs.clear();
  Json list = LmUtils::getConfigJsonArryValue("ad_location_configs");
  logLocationList(list);
  bool hasList = !list.is_null() && !list.empty();
  if (hasList) adConfigs = parseAdLocationConfigs(list);
  if (hasList || !timedInterstitialNeedsList()) {
    float interval = timedInterstitialInterval();
    if (interval > 0) {
      clearTimer(timedInterstitialTimer);
      timedInterstitialTimer = LmTimer::SetInterval(
          interval,
          [] {
            // Goes through the ad manager rather than straight to the platform action, so the
            // manager's gates and the location's switch apply to timed interstitials too.
            LmUtils::showLog("定时调用插屏广告！");
            if (LmUtils::adManager)
              LmUtils::adManager->showIntersititialAd(LmAdLocation::TimedInterstitial);
          },
          -1);
    }
  }
  afterInitAdConfig();
}

void AdAgentCommon::showBannerAd(LmAdParame lmAdParame) {
  int location = lmAdParame.location;
  LmAdConfig config = lookUp(location);
  LmUtils::showLog("当前位置服务器Banner的配置：" + config.ToString());
  if (!config.show_banner_ad) {
    LmUtils::showLog("当前位置不显示Banner！");
    // Also takes down a banner, and its refresh, left over from an earlier location.
    hideBannerAd();
    return;
  }
  showBannerTimerTask(location, false);
  // The old timer captured the earlier location, so it goes even when the new period is 0 or less
  // and no timer replaces it.
  clearTimer(refreshBannerTimer);
  int seconds = LmUtils::getConfigIntValue("banner_refresh_time", -1);
  LmUtils::showLog(bannerRefreshLog(seconds));
  if (seconds > 0) {
    refreshBannerTimer = LmTimer::SetInterval(
        static_cast<float>(seconds),
        [this, seconds, location] {
          LmUtils::showLog("定时" + std::to_string(seconds) + "秒刷新Banner！");
          showBannerTimerTask(location, true);
        },
        -1);
  }
}

void AdAgentCommon::hideBannerAd() {
  clearTimer(refreshBannerTimer);
  hideBannerAction();
}

void AdAgentCommon::showIntersititialAd(LmAdParame lmAdParame) {
  LmAdConfig config = lookUp(lmAdParame.location);
  LmUtils::showLog("当前位置服务器插屏的配置：" + config.ToString());
  if (!config.show_intersitial_ad) {
    LmUtils::showLog("当前位置不显示插屏！");
    return;
  }
  showIntersititialAction(lmAdParame);
}

fl::Node* AdAgentCommon::showNativeIcon(LmAdParame lmAdParame) {
  showNativeIconAction(lmAdParame);
  clearTimer(refreshIconTimer);
  int period = LmUtils::getConfigIntValue("native_icon_refresh_time", 15);
  LmUtils::showLog("服务器原生悬浮ICON 配置：#native_icon_refresh_time=" + std::to_string(period));
  // Periods of 3 or less, zero and negatives included, become 15, while 4 stays 4; so unlike the
  // banner, the icon always gets a refresh timer.
  if (period <= 3) {
    LmUtils::showLog("悬浮ICON必须大于3秒，当前默认为15秒刷新");
    period = 15;
  }
  // The record is copied here, after showNativeIconAction has had its chance to adjust it, so
  // refreshes send the adjusted one.
  refreshIconTimer = LmTimer::SetInterval(
      static_cast<float>(period),
      [this, period, lmAdParame] {
        LmUtils::showLog("定时" + std::to_string(period) + "秒刷新ICON！");
        refreshNativeIconAction(lmAdParame);
      },
      -1);
  return nullptr;
}

void AdAgentCommon::hideNativeIcon() {
  clearTimer(refreshIconTimer);
  hideNativeIconAction();
}

}  // namespace kit
