#pragma once
// LmToolDebug: the editor's tool. Start-up logs in (the editor's login answers at once without
// a request) and then announces server init; the other services only log.
#include "kit/core/lm_tool.h"

namespace kit {

class LmToolDebug final : public LmTool {
 public:
  void init(const nlohmann::ordered_json& configJsonData) override;
  void jumpMoreGame() override;
  void jumpPravicy() override;
  void exitGame() override;
  void vibrate(VibrateType vibrateType) override;
  /// Calls back (true, "微信获取设备信息完成") at once, adding nothing.
  void getDeviceInfo(std::shared_ptr<nlohmann::ordered_json> jsonData,
                     DeviceInfoCallBack callBack) override;
  void showLmRealNameAuthPanel() override {}
  void ReportLevel(const std::string& levelStatus, int level);
};

}  // namespace kit
