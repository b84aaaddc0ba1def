/*
 * Picks the ad agent class for a platform; Editor leaves the switch and gets the debug agent, as
 * would a value with no case, so the result is never null.
 */
#include "kit/ads/ad_agent_factory.h"

#include "engine/core/log.h"
#include "kit/ads/lm_ad_agent_debug.h"
#include "kit/ads/lm_ad_agent_native_android.h"
#include "kit/ads/lm_ad_agent_wechat.h"

namespace kit {

std::shared_ptr<AdAgent> makeAdAgent(fl::RuntimePlatform platform) {
  switch (platform) {
    case fl::RuntimePlatform::Android:
      return std::make_shared<LmAdAgentNativeAndroid>();
    case fl::RuntimePlatform::WeChat:
      return std::make_shared<LmAdAgentWechat>();
    case fl::RuntimePlatform::Editor:
      break;
  }
  return std::make_shared<LmAdAgentDebug>();
}

}  // namespace kit
