/*
 * Filters ad requests through time and configuration gates and hands those that pass to the
 * platform's agent. Two kinds of result come back: the host's rewarded-video message, which
 * settles the stored callback, and status reports, which count displayed banners and record their
 * height. The move-button strategy links both directions: ShowMoveBtnBanner hides the banner and
 * sets a flag, a timer asks for the banner again, and the success report for it lifts the button.
 * Gates read the configuration on each call, so they refuse everything until the kit is
 * initialised.
 */
#include "kit/ads/lm_ad_manager.h"

#include <nlohmann/json.hpp>

#include "engine/core/check.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/node.h"
#include "engine/core/number_text.h"
#include "kit/core/lm_timer.h"
#include "kit/core/lm_utils.h"
#include "kit/core/text_form.h"
#include "kit/platform/platform_profile.h"

namespace kit {
namespace {

using Json = nlohmann::ordered_json;

// Takes milliseconds and drops the fraction: a difference of 2999 gives 2.
int64_t elapsedSeconds(int64_t now, int64_t since) {
  return (now - since) / 1000;
}

}  // namespace

LmAdManager::LmAdManager() : adAgent(currentPlatformProfile().makeAdAgent()) {
  // Checked before init, which calls the agent without testing it.
  FL_ASSERT(adAgent, "the ad agent factory made no agent");
  bannerHeight = kDefaultBannerHeight;
  init();
}

LmAdManager::~LmAdManager() = default;

void LmAdManager::init() {
  LmUtils::showLog("LmAdManager init!");
  adAgent->init();
}

void LmAdManager::initAdConfig() {
  adAgent->initAdConfig();
}

// Compares whole seconds since launch with the configured wait. With a wait of 30 the check fails
// at 29 seconds and passes at 30; a setting of zero or less counts as no wait.
bool LmAdManager::checkShowAdTime() {
  if (!LmUtils::checkCommonIsInit()) return false;
  int64_t elapsed = elapsedSeconds(LmUtils::ConvertDateTimeToLong(), LmUtils::luanch_time);
  float configured = LmUtils::getConfigFloatValue("first_show_ad_time", 0);
  float showAdTime = configured > 0 ? configured : 0;
  LmUtils::showLog("验证当前广告显示时间：#showAdTime=" + textForm(showAdTime) +
                   " #interval=" + std::to_string(elapsed));
  return showAdTime <= static_cast<float>(elapsed);
}

// More than a check: passing also stamps the current time, so it changes what the next call
// returns. With an interval of 60 and a pass at second 100, a request at 130 is refused and leaves
// the stamp alone, and one at 160 passes and moves it.
bool LmAdManager::checkInsertAdTime() {
  if (!LmUtils::checkCommonIsInit()) return false;
  float configured = LmUtils::getConfigFloatValue("interstitial_show_interval_time", 0);
  // -1 is below any elapsed time that is not negative, so a missing or zero setting leaves
  // interstitials unlimited.
  float interval = configured > 0 ? configured : -1;
  int64_t now = LmUtils::ConvertDateTimeToLong();
  int64_t elapsed = elapsedSeconds(now, _insertLastShowTime);
  LmUtils::showLog("验证当前插屏广告显示时间：#showAdTime=" + textForm(interval) +
                   " #interval=" + std::to_string(elapsed));
  if (interval > static_cast<float>(elapsed)) return false;
  _insertLastShowTime = now;
  return true;
}

void LmAdManager::showBannerAd(int lmAdLocation) {
  LmUtils::showLog("展示Banner广告 #location=" + std::to_string(lmAdLocation));
  if (!LmUtils::checkCommonIsInit() || !checkShowAdTime()) return;
  adAgent->showBannerAd(LmAdParame(lmAdLocation, false));
}

void LmAdManager::hideBannerAd() {
  if (!LmUtils::checkCommonIsInit()) return;
  LmUtils::showLog("隐藏Banner广告");
  adAgent->hideBannerAd();
}

void LmAdManager::showIntersititialAd(int lmAdLocation) {
  LmUtils::showLog("展示插屏广告 #location=" + std::to_string(lmAdLocation));
  // checkInsertAdTime has to stay last. Run earlier, it would stamp the time for a request that
  // another gate then refuses, and so use up the interval with nothing shown.
  if (!LmUtils::checkCommonIsInit() || !checkShowAdTime() || !checkInsertAdTime()) return;
  LmAdParame record(lmAdLocation, false);
  float delay = LmUtils::getConfigFloatValue("interstitial_delay_show_time", 0);
  if (delay > 0) {
    LmUtils::showLog("延迟：" + textForm(delay) +
                     "秒，展示插屏广告 #location=" + std::to_string(lmAdLocation));
    // Held weakly so that the waiting timer does not keep the agent alive. The interval was
    // stamped when the request was made, not when the delay ends.
    std::weak_ptr<AdAgent> agent = adAgent;
    LmTimer::SetTimeout(delay, [agent, record] {
      if (auto a = agent.lock()) a->showIntersititialAd(record);
    });
    return;
  }
  adAgent->showIntersititialAd(record);
}

void LmAdManager::showIntersitialVideoAd() {
  LmUtils::showLog("展示插屏视频广告");
  if (!LmUtils::checkCommonIsInit() || !checkShowAdTime()) return;
  adAgent->showIntersititialVideoAd();
}

void LmAdManager::showReardVideoAd(RewardVideoCallBackPtr rewardVideoCallBack) {
  LmUtils::showLog("展示激励视频广告");
  if (!LmUtils::checkCommonIsInit()) {
    if (rewardVideoCallBack && rewardVideoCallBack->onFail)
      rewardVideoCallBack->onFail("激励视频加载失败！");
    return;
  }
  if (rewardVideoCallBack) rewardVideoCallBackObj = rewardVideoCallBack;
  adAgent->showReardVideo(rewardVideoCallBack);
}

fl::Node* LmAdManager::showNativeIconAd(LmAdParame lmAdParame) {
  LmUtils::showLog("展示原生悬浮ICON广告");
  if (!LmUtils::checkCommonIsInit() || !checkShowAdTime()) return nullptr;
  // The refresh time doubles as the on/off switch: a missing key reads as -1 and keeps icons off.
  if (LmUtils::getConfigIntValue("native_icon_refresh_time", -1) <= 0) {
    LmUtils::showLog("服务器未开启原生悬浮ICON");
    return nullptr;
  }
  adAgent->showNativeIcon(std::move(lmAdParame));
  return nullptr;
}

void LmAdManager::hideNativeIcon() {
  if (!LmUtils::checkCommonIsInit()) return;
  LmUtils::showLog("隐藏原生悬浮ICON广告");
  adAgent->hideNativeIcon();
}

void LmAdManager::showCustomAd(LmAdParame lmAdParame) {
  if (!LmUtils::checkCommonIsInit() || !checkShowAdTime()) return;
  LmUtils::showLog("显示原生模版广告");
  adAgent->showCustomAd(std::move(lmAdParame));
}

void LmAdManager::hideCustomAd(int location) {
  if (!LmUtils::checkCommonIsInit()) return;
  LmUtils::showLog("隐藏原生模版广告");
  adAgent->hideCustomAd(location);
}

void LmAdManager::rewardVideoAdCallBack(const std::string& result) {
  Json parsed = fl::parseJson<Json>(result);
  // The discarded test comes first because text that is not JSON has no members to look up.
  if (parsed.is_discarded() || !parsed.is_object() || !parsed.contains("code") ||
      !parsed.contains("msg")) {
    fl::log::error("Rewarded-video result is not {\"code\", \"msg\"}: " + result);
    return;
  }
  // Read through its text form, so the number 1 and the string "1" both count as a reward.
  std::optional<int> parsedCode = fl::parseWhole(configTextForm(parsed["code"]));
  if (!parsedCode) {
    fl::log::error("Rewarded-video result code is not a whole number: " + result);
    return;
  }
  int code = *parsedCode;
  std::string msg = configTextForm(parsed["msg"]);
  LmUtils::showLog("rewardVideoAdCallBack #code=" + std::to_string(code) + " #msg=" + msg);
  // A result with nobody waiting, such as a second message for the same video, is logged and
  // dropped.
  if (!rewardVideoCallBackObj) return;
  // Cleared before the call: a handler may ask for the next video at once.
  RewardVideoCallBackPtr callback = std::move(rewardVideoCallBackObj);
  rewardVideoCallBackObj.reset();
  if (code == 1) {
    if (callback->onSuccess) callback->onSuccess();
  } else if (callback->onFail) {
    callback->onFail(msg);
  }
}

void LmAdManager::ShowMoveBtnBanner(int location, fl::Node* button) {
  moveButton = button;
  if (currentPlatformProfile().moveButtonBanner) {
    int interval = LmUtils::getConfigIntValue("move_btn_banner_show_interval", -1);
    float delay = LmUtils::getConfigFloatValue("move_btn_banner_delay_time", -1);
    int start = LmUtils::getConfigIntValue("move_btn_banner_start_count", -1);
    int max = LmUtils::getConfigIntValue("move_btn_banner_max_count", -1);
    LmUtils::showLog(
        "展示移动按钮的Banner广告： #bannerShowCount:" + std::to_string(bannerShowCount) +
        " #moveBtnBannerShowCount=" + std::to_string(moveBtnBannerShowCount) +
        " #move_btn_banner_show_interval=" + std::to_string(interval) +
        " #move_btn_banner_max_count=" + std::to_string(max) + " #move_btn_banner_delay_time=" +
        textForm(delay) + " #move_btn_banner_start_count=" + std::to_string(start));
    // A start count of 0 removes the threshold. With 3, the strategy begins once more than three
    // banners have been displayed, so at the fourth. A missing delay reads as -1 and turns the
    // strategy off.
    bool qualifies = delay > 0 && !(start != 0 && bannerShowCount <= start);
    if (qualifies) {
      // Counts qualifying requests, whether or not the strategy is then triggered.
      int n = moveBtnBannerRequestCount++;
      int period = interval + 1;
      // An interval of 2 gives a period of 3, so requests 0, 3 and 6 match. An interval of -1
      // gives a period of 0, which must not be used as a divisor; the remainder is then n itself
      // and just request 0 matches.
      int remainder = period == 0 ? n : n % period;
      if (moveBtnBannerShowCount < max && remainder == 0) {
        hideBannerAd();
        LmUtils::showLog("触发移动Banner的按钮策略！");
        // Tells adShowListener to lift the button when the next banner is reported as displayed.
        isMoveBtnBanner = true;
        // The timer looks the manager up again instead of capturing this, so it does nothing if
        // the manager is gone. showBannerAd applies its own gates once more.
        LmTimer::SetTimeout(delay, [location] {
          LmUtils::showLog("达到延迟出发展示Banner广告");
          if (LmUtils::adManager) LmUtils::adManager->showBannerAd(location);
        });
        return;
      }
    }
  }
  // Reached on platforms without the strategy and when it is not triggered. The button is lifted
  // by the height known so far, without waiting for the banner to report.
  isMoveBtnBanner = false;
  moveBannerAdButton();
  showBannerAd(location);
}

void LmAdManager::moveBannerAdButton() {
  // Cleared even when there is no button, so that later banner reports do not try the move again.
  isMoveBtnBanner = false;
  fl::Node* button = moveButton.get();
  if (!button) return;
  float lift = currentPlatformProfile().fixedButtonLift;
  // A positive platform lift replaces the measured height. Otherwise the default height of 315
  // gives an offset of 325.
  float offset = lift > 0 ? lift : bannerHeight + kBannerButtonGap;
  bannerHeight = offset;
  fl::Vec3 p = button->localPosition();
  p.y += offset;
  button->setLocalPosition(p);
}

void LmAdManager::adShowListener(DnAdType adType, DnAdStatus dnAdStatus, const Json* jsonData) {
  LmUtils::showLog("AdManager adShowListener #type=" + std::to_string(static_cast<int>(adType)) +
                   " #status=" + std::to_string(static_cast<int>(dnAdStatus)));
  bool banner = adType == DnAdType::BANNER || adType == DnAdType::NATIVE_BANNER ||
                adType == DnAdType::NATIVE_TEMPLATE_BANNER;
  if (!banner || dnAdStatus != DnAdStatus::SHOW_SUCCESS) return;
  ++bannerShowCount;
  // A report without a readable height falls back to the default, not to the previous banner's
  // height.
  float height = kDefaultBannerHeight;
  if (jsonData && jsonData->is_object() && jsonData->contains("height")) {
    std::string text = configTextForm((*jsonData)["height"]);
    if (std::optional<float> parsed = fl::parseDecimal(text))
      height = *parsed;
    else
      fl::log::error("Banner report height is not a number: " + text);
  }
  // Stored before the move, which reads it: a reported height of 200 lifts the button by 210 where
  // the platform has no fixed lift.
  bannerHeight = height;
  if (isMoveBtnBanner) moveBannerAdButton();
}

}  // namespace kit
