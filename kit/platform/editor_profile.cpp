// The editor: the desktop development flavour. Its ads are the kit's own widgets, it reports
// nothing and writes every kit line; the result screen follows the platform the game's test
// setting names.
#include "kit/ads/lm_ad_agent_debug.h"
#include "kit/ads/lm_ad_manager.h"
#include "kit/core/lm_common_config.h"
#include "kit/core/lm_tool_debug.h"
#include "kit/platform/platform_profile.h"

namespace kit {

const PlatformProfile& editorProfile() {
  static const PlatformProfile profile{
      .platform = fl::RuntimePlatform::Editor,
      .optionName = "editor",
      .logName = "编辑器",
      .makeAdAgent = []() -> std::shared_ptr<AdAgent> {
        return std::make_shared<LmAdAgentDebug>();
      },
      .makeTool = []() -> std::unique_ptr<LmTool> { return std::make_unique<LmToolDebug>(); },
      .configSection = "test",
      .readLocalConfig =
          [](LmCommonConfig& config, const nlohmann::ordered_json& data) {
            config.debugConfig = std::make_unique<LmDebugConfig>();
            config.debugConfig->init_config(data);
            return true;
          },
      .logsEverything = true,
      .reports = Reports::Off,
      .realNamePanel = false,
      .moveButtonBanner = false,
      .fixedButtonLift = LmAdManager::kEditorButtonLift,
      .followsSystemLanguage = false,
      .bundlesFromWeb = false,
      .screens = {.reportsLevels = true,
                  .customAds = false,
                  .hostMenuAds = true,
                  .menuHidesIcon = false,
                  .menuOpensAllModes = true,
                  .result = ResultAds::AsTested,
                  .popups = PopupAds::None},
  };
  return profile;
}

}  // namespace kit
