#pragma once
// LmToolNativeAndroid: the Android app's tool. Every service is a call of the host class
// through AndroidJavaClassHelper; start-up completes at once, without any network request.
#include "kit/core/lm_tool.h"

namespace kit {

class LmToolNativeAndroid final : public LmTool {
 public:
  /// Announces server init at once; an error thrown on the way (a listener's) is logged.
  void init(const nlohmann::ordered_json& configJsonData) override;
  void jumpMoreGame() override;
  void jumpPravicy() override;
  void exitGame() override;
  void vibrate(VibrateType vibrateType) override;
  /// Never asked on Android (no login): does nothing.
  void getDeviceInfo(std::shared_ptr<nlohmann::ordered_json> jsonData,
                     DeviceInfoCallBack callBack) override;
  void showLmRealNameAuthPanel() override;
  /// Host "eventLevel" with (level, levelStatus).
  void ReportLevel(const std::string& levelStatus, int level);
};

}  // namespace kit
