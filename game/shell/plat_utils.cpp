#include "game/shell/plat_utils.h"

#include "engine/platform/application.h"
#include "kit/core/lm_common_config.h"
#include "kit/core/lm_utils.h"

namespace flushline {

bool PlatUtils::isWechat = false;
std::string PlatUtils::native_channel;

bool PlatUtils::isAndroid() {
  return fl::application::platform() == fl::RuntimePlatform::Android;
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
