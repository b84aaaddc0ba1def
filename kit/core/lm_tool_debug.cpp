/*
 * Replaces platform services with log lines, so kit code can run where there is no host to call.
 * Start-up goes through the analytics login, whose answer releases the kit's server-init events.
 */
#include "kit/core/lm_tool_debug.h"

#include "kit/analytics/lm_game_analytics.h"
#include "kit/core/lm_utils.h"

namespace kit {

void LmToolDebug::init(const nlohmann::ordered_json&) {
  LmGameAnalytics::login([](bool ok, std::string) {
    if (ok)
      LmUtils::showLog("测试模式拉取配置成功");
    else
      LmUtils::showLog("测试模式拉取配置失败", LmLogType::Error);
    // Reached on success and failure alike, because the queued events wait for it. The instance is
    // looked up when the answer comes, since resetKit may have cleared it by then.
    if (LmUtils* kit = LmUtils::instance.get()) kit->emitServerInit();
  });
}

void LmToolDebug::jumpMoreGame() {
  LmUtils::showLog("点击了更多游戏挂件");
}

void LmToolDebug::jumpPravicy() {
  LmUtils::showLog("点击了隐私协议挂件");
}

void LmToolDebug::exitGame() {
  LmUtils::showLog("调用退出游戏功能");
}

void LmToolDebug::vibrate(VibrateType vibrateType) {
  LmUtils::showLog(vibrateType == VibrateType::Short ? "调用了短震动" : "调用了长震动");
}

void LmToolDebug::getDeviceInfo(std::shared_ptr<nlohmann::ordered_json>,
                                DeviceInfoCallBack callBack) {
  callBack(true, "微信获取设备信息完成");
}

void LmToolDebug::ReportLevel(const std::string& levelStatus, int level) {
  LmUtils::showLog("关卡上报：#levelStatus=" + levelStatus + " #level=" + std::to_string(level) +
                   "，成功！");
}

}  // namespace kit
