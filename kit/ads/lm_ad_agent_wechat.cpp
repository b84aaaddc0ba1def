/*
 * Runs rewarded videos through the platform's ad object and turns the other ad requests into log
 * lines. initRewardVideoAd makes the object and attaches its handlers; showReardVideo stores the
 * caller's callback and starts the display, and the outcome arrives later through a handler. The
 * close handler and failPending both move the callback out of the shared field before invoking it,
 * so a stored callback is answered once. Configuration has to be initialised first: until then
 * there is no ad object and a request fails at once.
 */
#include "kit/ads/lm_ad_agent_wechat.h"

#include <nlohmann/json.hpp>

#include "engine/platform/application.h"
#include "kit/analytics/lm_game_analytics.h"
#include "kit/core/lm_utils.h"
#include "kit/core/text_form.h"

namespace kit {
namespace {

void report(DnAdStatus status, AdEventParameter parameter) {
  LmGameAnalytics::EventAdWithObj(DnAdType::REWARD_VIDEO, status, std::move(parameter));
}

}  // namespace

void LmAdAgentWechat::showBepBannerAd(int param) {
  LmUtils::showLog("showBepBannerAd:" + std::to_string(param));
}
void LmAdAgentWechat::hideBepBannerAd() {
  LmUtils::showLog("hideBepBannerAd");
}
void LmAdAgentWechat::showBepIntersititialAd(int param) {
  LmUtils::showLog("showBepIntersititialAd:" + std::to_string(param));
}
void LmAdAgentWechat::showBepCustomAd(const std::string& param) {
  LmUtils::showLog("showBepCustomAd:" + param);
}
void LmAdAgentWechat::hideBepCustomAd(int location) {
  LmUtils::showLog("hideBepCustomAd:" + std::to_string(location));
}

void LmAdAgentWechat::logLocationList(const nlohmann::ordered_json& list) {
  LmUtils::showLog("ad_location_configs:" +
                   (list.is_null() ? std::string("no value") : list.dump()));
}

// Only the location reaches the hook, so a timer refresh logs the same line as a first display.
void LmAdAgentWechat::showBannerTimerTask(int location, bool isTimerRefresh) {
  LmAdParame record(location, isTimerRefresh);
  showBepBannerAd(record.location);
}

void LmAdAgentWechat::showIntersititialAction(const LmAdParame& lmAdParame) {
  showBepIntersititialAd(lmAdParame.location);
}

void LmAdAgentWechat::showNativeIconAction(LmAdParame& lmAdParame) {
  lmAdParame.winSizeWidth = fl::application::screenWidth();
  lmAdParame.winSizeHeight = fl::application::screenHeight();
  lmAdParame.parent.reset();
}

void LmAdAgentWechat::showCustomAd(LmAdParame lmAdParame) {
  showBepCustomAd(lmAdParame.ToJson());
}

void LmAdAgentWechat::hideCustomAd(int location) {
  hideBepCustomAd(location);
}

// The field is emptied before onFail runs. A handler that asks for another video from inside
// onFail therefore stores its new callback without having it cleared afterwards.
void LmAdAgentWechat::failPending(const std::string& text) {
  RewardVideoCallBackPtr pending = std::move(rewardVideoCallBack);
  rewardVideoCallBack.reset();
  if (pending && pending->onFail) pending->onFail(text);
}

void LmAdAgentWechat::initRewardVideoAd() {
  videoId = LmUtils::getConfigStrValue("reward_video_pos_id", "");
  LmUtils::showLog("Wechat initRewardVideoAd id=" + videoId);
  auto platform = fl::wechat::current();
  rewardedVideoAd = platform ? platform->createRewardedVideoAd(videoId) : nullptr;
  if (!rewardedVideoAd) {
    LmUtils::showLog("no WeChat rewarded-video object; rewarded videos fail", LmLogType::Error);
  } else {
    std::weak_ptr<LmAdAgentWechat*> weak = self_;
    // The id is copied into the handlers so that a report needs nothing from the agent's fields.
    std::string id = videoId;
    rewardedVideoAd->onError([weak, id](int code, std::string errMsg) {
      auto agent = weak.lock();
      if (!agent) return;
      report(DnAdStatus::REQUEST_FAIL, AdEventParameter(id, code, errMsg));
      LmUtils::showLog("reward videoAd error:" + errMsg);
      (*agent)->failPending("激励视频加载异常！");
    });
    rewardedVideoAd->onClose([weak, id](bool isEnded) {
      auto agent = weak.lock();
      if (!agent) return;
      LmUtils::showLog("reward videoAd close:" + textForm(isEnded));
      RewardVideoCallBackPtr pending = std::move((*agent)->rewardVideoCallBack);
      (*agent)->rewardVideoCallBack.reset();
      // A close with no pending callback, for example after an error has already answered it, ends
      // here with just the log line and sends no reward event.
      if (!pending) return;
      report(isEnded ? DnAdStatus::REWARD_SUCCESS : DnAdStatus::REWARD_FAIL, AdEventParameter(id));
      if (isEnded) {
        if (pending->onSuccess) pending->onSuccess();
      } else if (pending->onFail) {
        pending->onFail("播放完整激励视频才能获取到奖励！");
      }
    });
    rewardedVideoAd->onLoad([weak, id] {
      if (!weak.lock()) return;
      report(DnAdStatus::REQUEST_SUCCESS, AdEventParameter(id));
      LmUtils::showLog("reward video OnLoad");
    });
  }
  report(DnAdStatus::REQUEST, AdEventParameter(videoId));
}

void LmAdAgentWechat::showReardVideo(RewardVideoCallBackPtr callBack) {
  rewardVideoCallBack = callBack;
  if (!rewardedVideoAd) {
    report(DnAdStatus::REQUEST_FAIL, AdEventParameter(videoId, -1, "创建激励视频对象失败！"));
    // Cleared before the call, which uses the local copy, so a retry made inside onFail is not
    // wiped out.
    rewardVideoCallBack.reset();
    if (callBack && callBack->onFail) callBack->onFail("激励视频加载失败！");
    return;
  }
  std::weak_ptr<LmAdAgentWechat*> weak = self_;
  std::string id = videoId;
  // The success handler leaves the callback pending, because showing the video earns nothing yet;
  // the close handler decides between reward and failure.
  rewardedVideoAd->show(
      [weak, id] {
        if (!weak.lock()) return;
        report(DnAdStatus::SHOW_SUCCESS, AdEventParameter(id));
        LmUtils::showLog("激励视频展示成功！");
      },
      [weak, id](int code, std::string errMsg) {
        auto agent = weak.lock();
        if (!agent) return;
        report(DnAdStatus::SHOW_FAIL, AdEventParameter(id, code, errMsg));
        LmUtils::showLog("激励视频展示失败！");
        // The next load is asked for, and reported as a new request, before the caller hears of
        // the failure, so a retry from onFail comes after it.
        if (auto ad = (*agent)->rewardedVideoAd) ad->load();
        report(DnAdStatus::REQUEST, AdEventParameter(id));
        (*agent)->failPending("激励视频加载失败！");
      });
}

}  // namespace kit
