#pragma once
// PlatformProfile: everything that differs between the platforms the kit runs on, as one table
// per platform (kit/platform/<platform>_profile.cpp). The kit and the game's screens ask the
// running platform's profile instead of testing which platform it is, so a new platform is its
// profile, its own agent, tool and configuration record, and one line in platform_profile.cpp.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string_view>

#include "engine/platform/application.h"

namespace kit {

class AdAgent;
class LmTool;
struct LmCommonConfig;

/// Where the kit's analytics go.
enum class Reports {
  /// Nowhere: nothing is sent ("测试模式下，不进行服务器上报！") and the login answers at once.
  Off,
  /// To the host, which sends them itself; the login goes to the server without an app id check.
  ThroughHost,
  /// To the publisher's server, once the configuration names a dn_app_id.
  ToServer,
};

/// Which ads the result screen shows after a level (its report is sent on every platform that
/// reports levels).
enum class ResultAds {
  /// The "Over" banner.
  Banner,
  /// The mini-game's: its custom ads, then the "Over" banner or the move-button banner.
  MiniGame,
  /// The mini-game's when the game's test setting names the mini-game (testRunPlatform),
  /// else none (the editor).
  AsTested,
};

/// Whether a screen that opens over the game (skin shop, sign-in) shows ads.
enum class PopupAds {
  /// None at all.
  None,
  /// Its banner, and the "Level" interstitial when one of the screen's configuration keys is
  /// true.
  ConfiguredInterstitial,
  /// Its banner and the "Level" interstitial.
  Interstitial,
};

/// How the game's screens use the platform's ads (only while the kit is on).
struct ScreenAds {
  /// The in-game screen reports the level's start and shows its banner, the result screen
  /// reports the win or the loss.
  bool reportsLevels = false;
  /// The mini-game's custom ads: the menu's slots 1 and 2 with the "Home" banner, the in-game
  /// and result screens' slots; each screen hides its own again when it closes.
  bool customAds = false;
  /// The menu shows the host's ads when the kit is ready: the privacy and more-games widgets,
  /// the "Home" banner and the native icon (and opens the modes the configuration allows).
  bool hostMenuAds = false;
  /// The menu hides the native icon when it closes.
  bool menuHidesIcon = false;
  /// The menu opens every game mode when the kit is ready.
  bool menuOpensAllModes = false;
  ResultAds result = ResultAds::Banner;
  PopupAds popups = PopupAds::None;
};

struct PlatformProfile {
  fl::RuntimePlatform platform = fl::RuntimePlatform::Editor;
  /// The word of the app's --platform option ("android").
  const char* optionName = "";
  /// The platform's name in the kit's start-up line "当前平台为：<name>".
  const char* logName = "";

  /// The platform's ad agent and tool; the kit makes one of each at start-up.
  std::shared_ptr<AdAgent> (*makeAdAgent)() = nullptr;
  std::unique_ptr<LmTool> (*makeTool)() = nullptr;

  /// The section of the configuration resource "LmConfig/configs" that becomes the current
  /// configuration (after "other" gave the dn_app_id); null: the Android host hands the whole
  /// configuration over (getLocalConfig).
  const char* configSection = nullptr;
  /// Makes the platform's record of the local configuration in `config` from `data`; false
  /// when `data` does not validate.
  bool (*readLocalConfig)(LmCommonConfig& config, const nlohmann::ordered_json& data) = nullptr;

  /// Every kit line is written (else errors only, and the rest once "show_log_to_console").
  bool logsEverything = false;
  Reports reports = Reports::Off;
  /// The real-name verification panel exists.
  bool realNamePanel = false;
  /// The result screen's buttons may wait for the delayed move-button banner
  /// ("move_btn_banner_*" keys); else the banner shows at once and the button moves above it.
  bool moveButtonBanner = false;
  /// A button moved above the banner rises by this many canvas units; 0: by the banner's
  /// reported height plus the gap.
  float fixedButtonLift = 0;

  /// The game follows the system language; false: the scene data's language stays.
  bool followsSystemLanguage = true;
  /// The program has no bundle files: the game's bundles come from the web load path.
  bool bundlesFromWeb = false;

  ScreenAds screens;
};

/// Every platform's profile, the editor's first.
std::span<const PlatformProfile* const> allPlatformProfiles();
/// The profile of `platform` (the editor's for a platform without one).
const PlatformProfile& platformProfile(fl::RuntimePlatform platform);
/// The profile of the platform the engine reports.
const PlatformProfile& currentPlatformProfile();
/// The profile whose optionName is `name`, or null.
const PlatformProfile* platformProfileNamed(std::string_view name);

}  // namespace kit
