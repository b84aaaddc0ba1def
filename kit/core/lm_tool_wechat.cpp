/*
 * Runs the mini-game start-up and its device query on asynchronous platform answers. The query
 * goes from SDK init to system information to an optional platform login, filling one JSON object
 * that it shares with the caller, and ends in the caller's callback. Each answer first tests that
 * the tool still exists, since a kit reset may free it in between. Vibration goes to the platform,
 * while the page and exit services only log.
 */
#include "kit/core/lm_tool_wechat.h"

#include <exception>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "kit/analytics/lm_game_analytics.h"
#include "kit/core/lm_constant.h"
#include "kit/core/lm_local_storage.h"
#include "kit/core/lm_utils.h"

namespace kit {

using Json = nlohmann::ordered_json;

// Only the first blank cuts, so "iOS 17 beta" gives "17 beta", and a text without a blank comes
// back unchanged.
std::string osVersionRelease(const std::string& system) {
  size_t blank = system.find(' ');
  return blank == std::string::npos ? system : system.substr(blank + 1);
}

void LmToolWechat::init(const Json&) {
  try {
    // The handler below covers what is thrown before login returns; an exception from an answer
    // that comes later does not pass through it.
    LmGameAnalytics::login([](bool ok, std::string) {
      if (ok)
        LmUtils::showLog("微信获取服务器配置完成！");
      else
        LmUtils::showLog("微信拉取服务器配置失败", LmLogType::Error);
      // Also runs after a failed login: the kit then starts with its local configuration instead
      // of leaving the queued events waiting.
      if (LmUtils* kit = LmUtils::instance.get()) kit->emitServerInit();
    });
  } catch (const std::exception& e) {
    LmUtils::showLog(e.what());
  }
}

void LmToolWechat::jumpMoreGame() {
  LmUtils::showLog("点击了更多游戏挂件");
}

void LmToolWechat::jumpPravicy() {
  LmUtils::showLog("点击了隐私协议挂件");
}

void LmToolWechat::exitGame() {
  LmUtils::showLog("调用退出游戏功能");
}

void LmToolWechat::vibrate(VibrateType vibrateType) {
  auto platform = fl::wechat::current();
  // Logged without returning, so the usual vibration line still appears when there is no platform.
  if (!platform) fl::log::error("No WeChat platform; no vibration");
  if (vibrateType == VibrateType::Short) {
    if (platform) platform->vibrateShort();
    LmUtils::showLog("调用了短震动");
  } else {
    if (platform) platform->vibrateLong();
    LmUtils::showLog("调用了长震动");
  }
}

void LmToolWechat::getDeviceInfo(std::shared_ptr<Json> jsonData, DeviceInfoCallBack callBack) {
  auto platform = fl::wechat::current();
  if (!platform) {
    fl::log::error("No WeChat platform; no device information for the login");
    callBack(false, "no WeChat platform");
    return;
  }
  std::weak_ptr<char> alive = alive_;
  // The completion holds the tool and the platform weakly: a platform may answer after a kit
  // reset freed the tool, and one that kept itself alive through its pending answer would never
  // be freed.
  std::weak_ptr<fl::WeChatPlatform> weakPlatform = platform;
  platform->initSdk([this, alive, weakPlatform, jsonData, callBack](int) {
    auto platform = weakPlatform.lock();
    if (!platform) {
      fl::log::warning("WeChat SDK init answered after its platform was removed; ignored");
      return;
    }
    // Must come before the first use of systemInfo: `this` is a raw pointer here, and it dangles
    // once alive_ has gone with the tool.
    if (alive.expired()) {
      fl::log::warning("WeChat SDK init answered after the mini-game tool was destroyed; ignored");
      return;
    }
    systemInfo = platform->getSystemInfoSync();
    // The same object the caller holds, so members set here show up in its request without being
    // handed back.
    Json& data = *jsonData;
    data["device_model"] = systemInfo.model;
    data["device_manufactory"] = systemInfo.brand;
    data["screen_height"] = systemInfo.screenHeight;
    data["screen_width"] = systemInfo.screenWidth;
    data["language"] = systemInfo.language;
    data["os"] = systemInfo.platform;
    data["os_version_release"] = osVersionRelease(systemInfo.system);
    data["benchmarkLevel"] = systemInfo.benchmarkLevel;
    LmUtils::showLog("微信SDK初始化成功！");
    // An absent id reads as 0 and counts as not logged in. With a stored id of 25, say, the
    // platform login is skipped and the callback runs at once, with no "wx_code" in the data.
    if (LMLocalStorage::getIntItem(LmConstant::ST_KEY_UID, 0) <= 0) {
      platform->login(
          [alive, jsonData, callBack](std::string code) {
            if (alive.expired()) {
              fl::log::warning(
                  "WeChat login answered after the mini-game tool was destroyed; ignored");
              return;
            }
            LmUtils::showLog("微信登录成功：" + code);
            (*jsonData)["wx_code"] = code;
            callBack(true, "微信获取设备信息完成");
          },
          [alive, callBack](std::string errMsg) {
            if (alive.expired()) {
              fl::log::warning(
                  "WeChat login failed after the mini-game tool was destroyed; ignored");
              return;
            }
            // A failed platform login still reports true: the device members are in place and the
            // request goes on without "wx_code".
            callBack(true, "微信获取设备信息完成");
            LmUtils::showLog("微信登录失败：" + errMsg);
          });
    } else {
      callBack(true, "微信获取设备信息完成");
    }
    Json info;
    info["model"] = systemInfo.model;
    info["brand"] = systemInfo.brand;
    info["screenHeight"] = systemInfo.screenHeight;
    info["screenWidth"] = systemInfo.screenWidth;
    info["language"] = systemInfo.language;
    info["platform"] = systemInfo.platform;
    info["system"] = systemInfo.system;
    info["benchmarkLevel"] = systemInfo.benchmarkLevel;
    LmUtils::showLog("打印设备信息:" + info.dump());
  });
}

}  // namespace kit
