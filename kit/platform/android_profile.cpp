// The Android app: the host layer shows every ad, holds the configuration and sends the
// reports; the menu shows the host's widgets, icon and banner.
#include "kit/ads/lm_ad_agent_native_android.h"
#include "kit/core/lm_common_config.h"
#include "kit/core/lm_tool_native_android.h"
#include "kit/platform/platform_profile.h"

namespace kit {

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference and compare profiles by address.
const PlatformProfile& androidProfile() {
  // Designated initializers must keep the order in which PlatformProfile declares its fields, or
  // this stops compiling; a field left out takes its default there.
  static const PlatformProfile profile{
      .platform = fl::RuntimePlatform::Android,
      .optionName = "android",
      .logName = "Android",
      .makeAdAgent = []() -> std::shared_ptr<AdAgent> {
        // A lambda without captures converts to the plain function pointer the field holds; adding
        // a capture would break that. Each call makes a new agent.
        return std::make_shared<LmAdAgentNativeAndroid>();
      },
      .makeTool = []() -> std::unique_ptr<LmTool> {
        return std::make_unique<LmToolNativeAndroid>();
      },
      .configSection = nullptr,
      .readLocalConfig =
          [](LmCommonConfig& config, const nlohmann::ordered_json& data) {
            // Replaces any earlier record, and must come before init_config, which fills it in.
            config.androidConfig = std::make_unique<LmNativeAndroidConfig>();
            config.androidConfig->init_config(data);
            return true;
          },
      .logsEverything = false,
      .reports = Reports::ThroughHost,
      .realNamePanel = true,
      .moveButtonBanner = false,
      .fixedButtonLift = 0,
      .followsSystemLanguage = true,
      .bundlesFromWeb = false,
      .screens = {.reportsLevels = true,
                  .customAds = false,
                  .hostMenuAds = true,
                  .menuHidesIcon = true,
                  .menuOpensAllModes = false,
                  .result = ResultAds::Banner,
                  .popups = PopupAds::ConfiguredInterstitial},
  };
  return profile;
}

}  // namespace kit
