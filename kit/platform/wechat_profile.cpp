// The WeChat mini-game: the kit drives the platform's ads itself and sends the reports to the
// publisher's server; the screens show the mini-game's custom ads, and the bundles come from
// the web.
#include "kit/ads/lm_ad_agent_wechat.h"
#include "kit/core/lm_common_config.h"
#include "kit/core/lm_tool_wechat.h"
#include "kit/platform/platform_profile.h"

namespace kit {

const PlatformProfile& wechatProfile() {
  static const PlatformProfile profile{
      .platform = fl::RuntimePlatform::WeChat,
      .optionName = "wechat",
      .logName = "微信小游戏",
      .makeAdAgent = []() -> std::shared_ptr<AdAgent> {
        return std::make_shared<LmAdAgentWechat>();
      },
      .makeTool = []() -> std::unique_ptr<LmTool> { return std::make_unique<LmToolWechat>(); },
      .configSection = "wechat",
      .readLocalConfig =
          [](LmCommonConfig& config, const nlohmann::ordered_json& data) {
            config.wechatConfig = std::make_unique<LmWechatConfig>();
            return config.wechatConfig->init_config(data);
          },
      .logsEverything = false,
      .reports = Reports::ToServer,
      .realNamePanel = false,
      .moveButtonBanner = true,
      .fixedButtonLift = 0,
      .followsSystemLanguage = true,
      .bundlesFromWeb = true,
      .screens = {.reportsLevels = true,
                  .customAds = true,
                  .hostMenuAds = false,
                  .menuHidesIcon = false,
                  .menuOpensAllModes = true,
                  .result = ResultAds::MiniGame,
                  .popups = PopupAds::Interstitial},
  };
  return profile;
}

}  // namespace kit
