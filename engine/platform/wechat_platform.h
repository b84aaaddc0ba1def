#pragma once
// The WeChat mini-game platform services the app uses: SDK initialisation, system information,
// the login code, vibration and the rewarded-video ad object. A mini-game build installs the
// platform's binding; desktop runs and tests install a simulated or scripted one. Without one
// installed, current() is null.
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

/// The platform's rewarded-video ad object: it starts loading when created and reloads after each
/// close. Handlers run on the main thread; a later registration of the same kind replaces the
/// earlier one.
class WeChatRewardedVideoAd {
 public:
  virtual ~WeChatRewardedVideoAd() = default;
  /// Loading failed: the platform's error code and message.
  virtual void onError(std::function<void(int code, std::string errMsg)> handler) = 0;
  /// The player closed the video; `isEnded` is true when it was watched to the end.
  virtual void onClose(std::function<void(bool isEnded)> handler) = 0;
  /// A video has loaded and can be shown.
  virtual void onLoad(std::function<void()> handler) = 0;
  /// Shows the loaded video: exactly one of the two handlers runs.
  virtual void show(std::function<void()> success,
                    std::function<void(int code, std::string errMsg)> fail) = 0;
  /// Starts loading the next video.
  virtual void load() = 0;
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
  /// The rewarded-video ad object of the ad unit `adUnitId`; null when the platform has none.
  virtual std::shared_ptr<WeChatRewardedVideoAd> createRewardedVideoAd(
      const std::string& adUnitId) {
    (void)adUnitId;
    return nullptr;
  }
};

namespace wechat {
/// Makes `platform` the one in use; null removes it.
void install(std::shared_ptr<WeChatPlatform> platform);
/// The platform in use, or null.
std::shared_ptr<WeChatPlatform> current();
}  // namespace wechat

}  // namespace fl
