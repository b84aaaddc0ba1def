#pragma once
// LmTool: the kit's platform tool (start-up completion, device information, vibration, exit,
// more-games and privacy pages, real-name panel). LmUtils makes exactly one at start-up, the
// running platform's (its profile's makeTool): LmToolNativeAndroid, LmToolWechat or LmToolDebug.
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace kit {

/// Every value other than Short is treated as long.
enum class VibrateType { Short = 1, Long = 2 };

class LmTool {
 public:
  /// (ok, message): ok lets the analytics login go on.
  using DeviceInfoCallBack = std::function<void(bool, std::string)>;

  virtual ~LmTool() = default;
  /// Called once at start-up with the current configuration; must sooner or later call
  /// LmUtils::instance->emitServerInit().
  virtual void init(const nlohmann::ordered_json& configJsonData) = 0;
  virtual void jumpMoreGame() = 0;
  virtual void jumpPravicy() = 0;
  virtual void exitGame() = 0;
  virtual void vibrate(VibrateType vibrateType) = 0;
  /// Adds device members to `jsonData` (the login request object), then calls `callBack` once.
  virtual void getDeviceInfo(std::shared_ptr<nlohmann::ordered_json> jsonData,
                             DeviceInfoCallBack callBack) = 0;
  virtual void showLmRealNameAuthPanel() = 0;
};

}  // namespace kit
