/*
 * Passes kit services on to the Android host object, with a log line before each host call.
 * Start-up needs no answer from the host: it announces server init within init itself.
 */
#include "kit/core/lm_tool_native_android.h"

#include <exception>

#include "kit/core/android_java_class_helper.h"
#include "kit/core/lm_utils.h"

namespace kit {
namespace {
// Fetched for every call and tested by each caller, because resetKit sets the host to null; a call
// then leaves just its log line. The shared pointer keeps the host alive until the call returns.
std::shared_ptr<AndroidHost> host() {
  return AndroidJavaClassHelper::Instance();
}
}  // namespace

void LmToolNativeAndroid::init(const nlohmann::ordered_json&) {
  try {
    // Runs the queued server-init events inside this call, so what an event throws lands in the
    // handlers below instead of leaving LmUtils::init.
    if (LmUtils* kit = LmUtils::instance.get()) kit->emitServerInit();
  } catch (const std::exception& e) {
    LmUtils::showLog(std::string("erro 初始化安卓端工具类异常！ #msg=") + e.what());
  } catch (...) {
    LmUtils::showLog("erro 初始化安卓端工具类异常！ #msg=unknown error");
  }
}

void LmToolNativeAndroid::jumpMoreGame() {
  LmUtils::showLog("点击了更多游戏挂件");
  if (auto h = host()) h->showNativeMoreGame();
}

void LmToolNativeAndroid::jumpPravicy() {
  LmUtils::showLog("点击了隐私协议挂件");
  if (auto h = host()) h->showPrivacyAgreement();
}

void LmToolNativeAndroid::exitGame() {
  LmUtils::showLog("调用退出游戏功能");
  if (auto h = host()) h->gameExit();
}

void LmToolNativeAndroid::vibrate(VibrateType vibrateType) {
  if (vibrateType == VibrateType::Short) {
    LmUtils::showLog("调用了短震动");
    if (auto h = host()) h->vibrateShort();
  } else {
    LmUtils::showLog("调用了长震动");
    if (auto h = host()) h->vibrateLong();
  }
}

void LmToolNativeAndroid::getDeviceInfo(std::shared_ptr<nlohmann::ordered_json>,
                                        DeviceInfoCallBack) {}

void LmToolNativeAndroid::showLmRealNameAuthPanel() {
  LmUtils::showLog("调用原生实名制认证弹窗");
  if (auto h = host()) h->showRealNameAuthPanel("");
}

void LmToolNativeAndroid::ReportLevel(const std::string& levelStatus, int level) {
  LmUtils::showLog("关卡上报：#levelStatus=" + levelStatus + " #level=" + std::to_string(level));
  if (auto h = host()) h->eventLevel(level, levelStatus);
}

}  // namespace kit
