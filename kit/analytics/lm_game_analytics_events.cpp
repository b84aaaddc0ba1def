// LmGameAnalytics: level and custom events and the result screen's full-screen ad.
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "kit/ads/lm_ad_location.h"
#include "kit/ads/lm_ad_manager.h"
#include "kit/analytics/event_level_info.h"
#include "kit/analytics/level_status.h"
#include "kit/analytics/lm_game_analytics.h"
#include "kit/analytics/wire_json.h"
#include "kit/core/android_java_class_helper.h"
#include "kit/core/lm_utils.h"
#include "kit/core/text_form.h"
#include "kit/platform/platform_profile.h"

namespace kit {
namespace {

using Json = nlohmann::ordered_json;

bool throughHost() {
  return currentPlatformProfile().reports == Reports::ThroughHost;
}

/// The host class, or null (the bridge logged why).
std::shared_ptr<AndroidHost> androidHost() {
  return AndroidJavaClassHelper::Instance();
}

// The level fields go in first and the static parameters behind them, since the JSON keeps
// insertion order. The answer is only logged: a failed level event is neither queued nor sent
// again.
void sendLevel(int level, const std::string& status) {
  Json data = EventLevelInfo(level, status).toJsonData();
  LmGameAnalytics::getStaticParame(data);
  LmGameAnalytics::connect(LmGameAnalytics::EVENT_LEVEL_URL(), data, [](bool ok, std::string body) {
    LmUtils::showLog((ok ? "上报关卡事件成功:" : "上报关卡事件失败:") + fl::log::excerpt(body));
  });
}

// Common path of a won and a failed level. The ad comes before the reporting checks, so their
// early exits cannot suppress it. In host mode a null host drops the event; there is no fallback
// to the HTTP request.
void endLevel(const std::string& status, const char* logText, int level) {
  LmUtils::showLog(logText + std::to_string(level));
  LmGameAnalytics::showGameOverAd(status, level);
  if (throughHost()) {
    if (auto h = androidHost()) h->eventLevel(level, status);
    return;
  }
  if (LmGameAnalytics::checkSwitch()) sendLevel(level, status);
}

/// The custom-event object: name, type 2, the value (when given), its kind, static parameters.
void sendCustom(const std::string& name, const Json* value, int valueType) {
  // The kinds passed by the callers are 0 for no value, 1 for a number, 2 for a string and 3 for
  // JSON text.
  Json data = Json::object();
  data["event_key"] = name;
  data["event_type"] = 2;
  // A null pointer leaves the key out, whereas a pointer to a JSON null would write
  // "event_value":null.
  if (value) data["event_value"] = *value;
  data["event_value_type"] = valueType;
  LmGameAnalytics::getStaticParame(data);
  LmGameAnalytics::connect(LmGameAnalytics::EVENT_URL(), data, [](bool ok, std::string body) {
    LmUtils::showLog((ok ? "上报自定义事件成功:" : "上报自定义事件失败:") + fl::log::excerpt(body));
  });
}

}  // namespace

void LmGameAnalytics::GameStart(int level) {
  LmUtils::showLog("GameStart #level=" + std::to_string(level));
  // The switch also answers true in host mode, so this check does not block the host branch below.
  if (!checkSwitch()) return;
  if (throughHost()) {
    if (auto h = androidHost()) h->eventLevel(level, LevelStatus::GameStart);
    return;
  }
  sendLevel(level, LevelStatus::GameStart);
}

void LmGameAnalytics::GameWin(int level) {
  endLevel(LevelStatus::GameWin, "GameWin #level=", level);
}

void LmGameAnalytics::GameFail(int level) {
  endLevel(LevelStatus::GameFail, "GameFail #level=", level);
}

void LmGameAnalytics::showGameOverAd(const std::string& levelStatus, int level) {
  int interval = LmUtils::getConfigIntValue("auto_video_interval", -1);
  std::string showType = LmUtils::getConfigStrValue("auto_video_show_type", "all");
  std::string videoType = LmUtils::getConfigStrValue("auto_video_type", "full_video");
  // The first test also guards the remainder against a zero divisor, and the default of -1 turns
  // the automatic video off. With an interval of 3, levels 3 and 6 qualify, and so does level 0.
  bool levelQualifies = interval >= 1 && level % interval == 0;
  // A show type other than the three known texts matches no outcome, so the level ends with the
  // plain interstitial.
  bool outcomeQualifies = showType == "all" ||
                          (showType == "success" && levelStatus == LevelStatus::GameWin) ||
                          (showType == "fail" && levelStatus == LevelStatus::GameFail);
  // May be null; the choice is then still logged but no ad is requested.
  LmAdManager* manager = LmUtils::adManager.get();
  if (levelQualifies && outcomeQualifies) {
    if (videoType == "reward_video") {
      LmUtils::showLog("结算显示激励视频广告！");
      if (manager) manager->showReardVideoAd(nullptr);
    } else {
      LmUtils::showLog("结算显示插屏视频广告！");
      if (manager) manager->showIntersitialVideoAd();
    }
    return;
  }
  LmUtils::showLog("结算显示插屏广告！");
  if (manager) manager->showIntersititialAd(LmAdLocation::Over);
}

void LmGameAnalytics::EventWithName(const std::string& name) {
  LmUtils::showLog("上报自定义事件:" + name);
  if (!checkSwitch()) return;
  if (throughHost()) {
    if (auto h = androidHost()) h->eventWithName(name);
    return;
  }
  sendCustom(name, nullptr, 0);
}

void LmGameAnalytics::EventWithNameAndstringValue(const std::string& name,
                                                  const std::string& value) {
  if (!checkSwitch()) return;
  LmUtils::showLog("上报带字符串参数自定义事件:#name=" + name + " #value=" + value);
  if (throughHost()) {
    if (auto h = androidHost()) h->eventWithNameAndstringValue(name, value);
    return;
  }
  Json v = value;
  // Passing the address of a local is fine because sendCustom copies the value into its own object
  // before returning.
  sendCustom(name, &v, 2);
}

void LmGameAnalytics::EventWithNameAndIntValue(const std::string& name, float value) {
  if (!checkSwitch()) return;
  LmUtils::showLog("上报带数字参数自定义事件:#name=" + name + " #value=" + textForm(value));
  if (throughHost()) {
    if (auto h = androidHost()) h->eventWithNameAndIntValue(name, value);
    return;
  }
  // The float's own shortest digits (2.3f goes as 2.3, not 2.299999952...).
  Json v = std::isfinite(value) ? std::stod(textForm(value)) : static_cast<double>(value);
  // A value that is not finite is still sent: toWireJson turns it into null while the kind stays
  // 1.
  sendCustom(name, &v, 1);
}

void LmGameAnalytics::EventWithNameAndJsonValue(const std::string& name, const Json& value) {
  if (!checkSwitch()) return;
  // Serialized once for the log, the host and the server, so all three get the same text.
  std::string text = toWireJson(value);
  LmUtils::showLog("上报带JSON对象参数自定义事件:#name=" + name + " #value=" + text);
  if (throughHost()) {
    if (auto h = androidHost()) h->eventWithNameAndJsonValue(name, text);
    return;
  }
  // The value travels as a string holding JSON, so connect escapes it a second time: {"a":1} goes
  // out as "{\"a\":1}". A receiver has to parse event_value separately.
  Json v = text;
  sendCustom(name, &v, 3);
}

}  // namespace kit
