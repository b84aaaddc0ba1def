#include "game/shell/plat_utils.h"

#include "engine/platform/application.h"
#include "kit/core/lm_common_config.h"
#include "kit/core/lm_utils.h"
#include "kit/platform/platform_profile.h"

namespace flushline {

std::string PlatUtils::native_channel;

const kit::PlatformProfile& PlatUtils::profile() {
  return kit::currentPlatformProfile();
}

bool PlatUtils::isAndroid() {
  return fl::application::platform() == fl::RuntimePlatform::Android;
}
bool PlatUtils::isWechat() {
  return fl::application::platform() == fl::RuntimePlatform::WeChat;
}
bool PlatUtils::isDebug() {
  return fl::application::platform() == fl::RuntimePlatform::Editor;
}

void PlatUtils::TakeKitChannel() {
  // Only the running platform's record exists; the key is looked up because the record's own
  // channel has a default of its own.
  const kit::LmCommonConfig* config = kit::LmUtils::config.get();
  if (config && config->androidConfig && kit::LmUtils::checkConfigHashKey("channel"))
    native_channel = config->androidConfig->channel;
}

}  // namespace flushline
