#pragma once
// LmToolWechat: the mini-game tool, on the WeChat platform layer (fl::wechat::current()).
// Start-up logs in to the analytics server and announces server init when the login ends,
// whether it succeeded or not. Without a platform installed the device information fails
// (error line), the login does not go out and server init never comes.
#include "engine/platform/wechat_platform.h"
#include "kit/core/lm_tool.h"

namespace kit {

class LmToolWechat final : public LmTool {
 public:
  void init(const nlohmann::ordered_json& configJsonData) override;
  void jumpMoreGame() override;
  void jumpPravicy() override;
  void exitGame() override;
  /// The platform's short or long vibration (any value but Short is long).
  void vibrate(VibrateType vibrateType) override;
  /// SDK init, then the system information into `jsonData`, then (only without a stored user
  /// id) the platform login, whose code goes in as "wx_code". Calls back (true, ...) once.
  /// Trap: answers the platform gives after this tool is destroyed (a kit reset) are dropped
  /// with a log line, and `callBack` is then never called.
  void getDeviceInfo(std::shared_ptr<nlohmann::ordered_json> jsonData,
                     DeviceInfoCallBack callBack) override;
  void showLmRealNameAuthPanel() override {}

  fl::WeChatSystemInfo systemInfo;

 private:
  /// Expires with the tool: the platform's completions hold it weakly to see the tool is gone.
  std::shared_ptr<char> alive_ = std::make_shared<char>();
};

/// The system text after its first blank ("Android 13" gives "13"), or the whole text.
std::string osVersionRelease(const std::string& system);

}  // namespace kit
