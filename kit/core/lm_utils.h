#pragma once
// LmUtils: the service kit's facade, a component on the node "LmUtils" plus static state.
//
// The kit starts when the component awakes (init): it loads the local configuration (the
// built-in resource "LmConfig/configs", or the Android host's "getLocalConfig"), validates it
// for the running platform, makes the platform tool and hands it control; the tool announces
// server init (emitServerInit), which runs the waiting listeners once. The current
// configuration is read only through the getConfig* accessors. Main thread only.
//
// Traps: the statics live for the run; resetKit() forgets them (tests, a new world). JSON values
// are nlohmann::ordered_json: include <nlohmann/json.hpp> where they are used.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/node_template.h"
#include "engine/net/form_encoding.h"
#include "engine/platform/application.h"
#include "kit/core/android_host.h"
#include "kit/core/http_request_call_back.h"
#include "kit/core/lm_log_type.h"

namespace kit {

struct LmCommonConfig;
class LmTool;
class LmAdManager;
class LmAdParame;
class NativeBannerAd;
class NativeIntersititialAd;
class NativeIconAd;
enum class VibrateType;

class LmUtils : public fl::Component, public fl::HostMessageReceiver {
  FL_COMPONENT(LmUtils)

 public:
  /// Runs init(): the kit starts when its component is created.
  void awake() override;
  /// Start-up; a second kit component only renews luanch_time.
  void init();
  /// The configuration to validate (also stored in configJsonData); null when there is none.
  const nlohmann::ordered_json* loadConfig();
  /// Announces server init: the flag is set and every waiting listener runs in order.
  void emitServerInit();
  /// Host messages by method name ("rewardVideoAdCallBack", "BepEventAd",
  /// "BepEventAdWithObj"); others are refused.
  bool receiveHostMessage(std::string_view method, const std::string& argument) override;
  /// The Android host's rewarded-video result, handed to the ad manager.
  void rewardVideoAdCallBack(const std::string& result);
  /// Scene data: the widget templates as resource paths ("kit/NativeBannerAd"), each loaded
  /// through fl::Resources::loadTemplate.
  void load(const fl::Fields& fields) override;

  // Widget templates (null when not set) and the live editor ad widgets.
  std::shared_ptr<fl::NodeTemplate> moreGamesWidgetPrefabs;
  std::shared_ptr<fl::NodeTemplate> privacyWidgetPrefabs;
  std::shared_ptr<fl::NodeTemplate> nativeBannerAdPrefabs;
  std::shared_ptr<fl::NodeTemplate> nativeIntersitialAdPrefabs;
  std::shared_ptr<fl::NodeTemplate> nativeIconAdPrefabs;
  fl::Ref<fl::Node> _nativeBannerAd;
  fl::Ref<fl::Node> _nativeIntersitialAd;
  fl::Ref<fl::Node> _nativeIconAd;

  /// The editor's banner at the bottom of "Canvas", scaled by the screen ratio; null without a
  /// template. Replaces the previous banner.
  NativeBannerAd* createNativeBanner();
  void destroyBanner();
  /// The editor's interstitial at the centre of "Canvas"; it closes itself.
  NativeIntersititialAd* createNativeIntersitial();
  /// The editor's icon placed by setNodeTransform with `record`.
  NativeIconAd* createNativeIcon(LmAdParame record);
  void destroyNativeIcon();
  /// The screen ratio of the editor's banner and interstitial: whole screen widths of 1080
  /// (portrait) or 0.7 per whole 1920 (landscape).
  static float screenRatio(int width, int height);

  // Static state, in declaration order.
  static fl::Ref<LmUtils> instance;
  static std::unique_ptr<LmAdManager> adManager;
  static std::unique_ptr<LmTool> lmTool;
  static const std::string version;
  static std::unique_ptr<nlohmann::ordered_json> configJsonData;
  static bool show_log_to_console;
  /// Milliseconds since 1970-01-01 UTC at start-up.
  static int64_t luanch_time;
  static bool commonIsInit;
  static std::unique_ptr<LmCommonConfig> config;
  static fl::Ref<fl::Node> _moreGamesWidget;
  static fl::Ref<fl::Node> _privacyWidget;
  static std::vector<std::function<void()>> serverInitEvents;

  /// Runs `action` at server init, or at once when it has passed; dropped (with a log line)
  /// when start-up did not pass validation.
  static void registerServerInitEvent(std::function<void()> action);
  /// Whether server init has passed; logs "组件未初始化成功！" (Info) when not.
  static bool checkCommonIsInit();
  /// "[LmCommon]:" + message. Outside the editor only Error lines are written until server
  /// init, and Info/Warn lines afterwards only when "show_log_to_console" is on.
  static void showLog(std::string_view message, LmLogType logType = LmLogType::Info);

  // Configuration accessors (read configJsonData only; defaults come from the caller).
  static bool checkConfigHashKey(std::string_view key);
  static std::string getConfigStrValue(std::string_view key, std::string_view defaultValue);
  static int getConfigIntValue(std::string_view key, int defaultValue);
  static float getConfigFloatValue(std::string_view key, float defaultValue);
  static bool getConfigBooleanValue(std::string_view key, bool defaultValue);
  /// The value itself, or an empty (null) value when absent.
  static nlohmann::ordered_json getConfigJsonArryValue(std::string_view key);
  /// Replaces the current configuration as a whole (the login's "app_data"), taking the value
  /// over without a copy.
  static void replaceConfig(nlohmann::ordered_json data);

  /// Starts a GET as a routine on the kit component and returns at once; without a kit
  /// component the request is dropped with an error line.
  static void sendGetRequest(const std::string& url, std::optional<HttpRequestCallBack> callBack);
  /// Starts a POST of `form` (URL-encoded) the same way.
  static void sendPostRequest(const std::string& url, const fl::FormFields& form,
                              std::optional<HttpRequestCallBack> callBack);

  // Widgets (they appear only after server init and when the configuration switches them on).
  static bool isShowPrivacyWidget();
  static bool isShowMoreGamesWidget();
  /// Replaces the privacy widget, placed by setNodeTransform; null `adParame` is refused.
  static void showPrivacyWidget(LmAdParame* adParame);
  static void hidePrivacyWidget();
  static void showMoreGamesWidget(LmAdParame* adParame);
  static void hideMoreGamesWidget();
  /// Puts `node` under adParame.parent ("Canvas" when unset, written back into the record),
  /// keeping its local values, and places its centre from the parent's edges (canvas units):
  /// top wins over bottom, left over right, an axis with neither is centred.
  static void setNodeTransform(fl::Node* node, LmAdParame& adParame);
  /// Forward to the platform tool when there is one.
  static void vibrate(VibrateType vibrateType);
  static void exitGame();
  /// Android only, unless "lm_game_real_name" is negative.
  static void showLmRealNameAuthPanel();
  /// The toast: `msg` in white (font resource toastFont, size 45) on a plain black bar at the
  /// centre of "Canvas", (screen width x 0.7, 80) on a landscape screen, else (screen width,
  /// 80), in screen pixels; removed after 3 seconds of kit timer time. Several toasts stack at
  /// the same place. Returns the bar, or null (error line) without a "Canvas".
  static fl::Node* showMsg(const std::string& msg);
  /// The toast's font resource: a CJK font of ours installed under that name.
  static const char* const toastFont;

  /// Current UTC time in whole milliseconds since 1970-01-01 00:00:00 (truncated).
  static int64_t ConvertDateTimeToLong();
  /// Replaces the clock ConvertDateTimeToLong() reads (milliseconds); empty restores the
  /// system clock. For tests and scripted runs.
  static void setTimeSource(std::function<int64_t()> source);
  static int64_t ConvertDateTimeToLong(std::chrono::system_clock::time_point at);
  /// A new random (version 4) UUID as 32 lower-case hex digits, from a secure generator.
  static std::string agenerteUUID();

  /// Forgets every static of the kit (tests, a new world).
  static void resetKit();
};

/// A JSON value's text form: strings as they are, numbers in plain decimal (shortest round
/// trip), booleans as "True"/"False", anything else as JSON text.
std::string configTextForm(const nlohmann::ordered_json& value);

}  // namespace kit
