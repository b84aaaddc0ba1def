#pragma once
// The WeChat mini-game platform services the app uses: SDK initialisation, system information,
// the login code and vibration. A mini-game build installs the platform's binding; desktop runs
// and tests install a simulated or scripted one. Without one installed, current() is null.
//
// Completions run on the main thread, later or inside the call, exactly once each.
#include <functional>
#include <memory>
#include <string>

namespace fl {

/// What the platform reports about the device (screen in pixels).
struct WeChatSystemInfo {
  std::string model;
  std::string brand;
  int screenHeight = 0;
  int screenWidth = 0;
  std::string language;
  /// "android", "ios", "devtools", ...
  std::string platform;
  /// The system name, a blank and its version ("Android 13").
  std::string system;
  int benchmarkLevel = -1;
};

class WeChatPlatform {
 public:
  virtual ~WeChatPlatform() = default;
  /// Initialises the platform SDK; `done` gets the platform's code (0 is success).
  virtual void initSdk(std::function<void(int code)> done) = 0;
  virtual WeChatSystemInfo getSystemInfoSync() = 0;
  /// Exactly one of the two runs: the login code, or the platform's error message.
  virtual void login(std::function<void(std::string code)> success,
                     std::function<void(std::string errMsg)> fail) = 0;
  virtual void vibrateShort() = 0;
  virtual void vibrateLong() = 0;
};

namespace wechat {
/// Makes `platform` the one in use; null removes it.
void install(std::shared_ptr<WeChatPlatform> platform);
/// The platform in use, or null.
std::shared_ptr<WeChatPlatform> current();
}  // namespace wechat

}  // namespace fl
