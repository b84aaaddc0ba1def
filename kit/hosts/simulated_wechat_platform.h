#pragma once
// SimulatedWeChatPlatform: a desktop stand-in for the WeChat mini-game platform, scripted by the
// "wechat" object of a host configuration file. Every call is written to the log
// ("[WeChat] login()") and kept in calls(); what the platform sends back (SDK code, login code
// or failure, rewarded-video load, error, show and close) follows the options.
//
//   {"wechat": {"sdk_code": 0, "delay": 0,
//               "system_info": {"model": "...", "brand": "...", "screen_height": 1920,
//                               "screen_width": 1080, "language": "zh_CN",
//                               "platform": "devtools", "system": "Windows 10",
//                               "benchmark_level": 1},
//               "login": {"code": "..."} or {"error": "..."},
//               "video": {"load": "ok" or "error", "load_delay": 0.5, "error_code": 1004,
//                         "error_msg": "...", "show": "ended" or ["ended", "closed", "fail"],
//                         "show_error_code": 1004, "show_error_msg": "...", "delay": 1,
//                         "overlay": true}}}
//
// With a video presenter (options.presentVideo, e.g. an on-screen pretend video), a successful
// show asks the presenter instead of closing after "delay": watched to the end closes with
// isEnded true, closed early with isEnded false. The close comes on the next advance after the
// presenter answers, never inside the presenter's call. Loading and show errors still follow the
// script ("fail" shows fail without presenting); a show while a video is up fails (not loaded).
//
// Times are seconds of unscaled frame time (attach() to a world, or advance()). SDK init and
// login complete inside the call when "delay" is 0; ad events always come on a later advance.
// Traps: ad objects outlive nothing: their handlers stop when the platform is destroyed.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/wechat_platform.h"

namespace fl {

class World;

/// What a show of the rewarded video ends in.
enum class SimulatedVideoOutcome {
  /// Shown and watched to the end: close with isEnded true.
  Ended,
  /// Shown and closed early: close with isEnded false.
  Closed,
  /// The show fails with the show error.
  Fail,
};

struct SimulatedWeChatOptions {
  int sdkCode = 0;
  /// The device; an empty brand is the app's to fill in (its product's name).
  WeChatSystemInfo systemInfo{"Desktop", "", 1920, 1080, "zh_CN", "devtools", "Windows 10", 1};
  /// The login answers loginCode, or (loginFails) the error message loginError.
  bool loginFails = false;
  std::string loginCode = "sim-login-code";
  std::string loginError = "login:fail";
  /// Seconds before SDK init and login complete; 0 completes inside the call.
  float callDelay = 0;
  /// Loading fails with loadErrorCode and loadErrorMsg instead of loading.
  bool loadFails = false;
  int loadErrorCode = 1004;
  std::string loadErrorMsg = "no advertisement";
  /// Seconds from the start of a load to its load or error event (0: the next advance).
  float loadDelay = 0.5f;
  /// The outcome of each show in turn; the last one repeats. A show before a video has loaded
  /// fails whatever the list says.
  std::vector<SimulatedVideoOutcome> shows{SimulatedVideoOutcome::Ended};
  int showErrorCode = 1004;
  std::string showErrorMsg = "show:fail no advertisement";
  /// Seconds from a successful show to the close (without a presenter).
  float watchDelay = 1;
  /// "video.overlay": whether the app should present videos on screen (see presentVideo);
  /// unset leaves it to the app (on in a window, off headless).
  std::optional<bool> videoOverlay;
  /// When set, a successful show calls it to show the video; it calls `answer(finished)` once,
  /// at once or later. Answers after the first, or after the platform is gone, are dropped.
  std::function<void(std::function<void(bool finished)> answer)> presentVideo;
};

/// The options in a host configuration file's text; keys it lacks keep those of `defaults`, and
/// a file without a "wechat" object gives `defaults`. Null, with an error line, when the text is
/// not a JSON object or a key has the wrong type or value.
std::optional<SimulatedWeChatOptions> parseSimulatedWeChatOptions(
    std::string_view text, SimulatedWeChatOptions defaults = {});

/// A system language code ("en-US", "zh-Hans", "zh_TW.UTF-8") as WeChat's system information
/// spells the device's language: "zh_CN" for Chinese, "zh_TW" or "zh_HK" for the traditional
/// script's regions, the language part for the others ("en"); "zh_CN" when it is unknown.
std::string wechatLanguageOf(std::string_view systemLanguage);

class SimulatedWeChatPlatform final : public WeChatPlatform {
 public:
  explicit SimulatedWeChatPlatform(SimulatedWeChatOptions options);
  ~SimulatedWeChatPlatform() override;

  void initSdk(std::function<void(int code)> done) override;
  WeChatSystemInfo getSystemInfoSync() override;
  void login(std::function<void(std::string code)> success,
             std::function<void(std::string errMsg)> fail) override;
  void vibrateShort() override;
  void vibrateLong() override;
  std::shared_ptr<WeChatRewardedVideoAd> createRewardedVideoAd(
      const std::string& adUnitId) override;

  /// Every call so far, in order: "login()", "createRewardedVideoAd(\"id\")",
  /// "rewardedVideoAd.show()", ...
  const std::vector<std::string>& calls() const;
  /// Forgets the calls so far (the log keeps them).
  void clearCalls();
  /// Moves the platform's clock on and delivers what has come due, oldest first.
  void advance(float seconds);
  /// Deliveries waiting.
  size_t pendingEvents() const;
  /// Advances `platform` by the unscaled time of every frame of `world` (delayed-call stage).
  static void attach(const std::shared_ptr<SimulatedWeChatPlatform>& platform, World& world);

  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace fl
