#include "game/shell/plat_utils.h"

#include "engine/platform/application.h"

namespace flushline {

bool PlatUtils::isWechat = false;
std::string PlatUtils::native_channel;

bool PlatUtils::isAndroid() {
  return fl::application::platform() == fl::RuntimePlatform::Android;
}
bool PlatUtils::isDebug() {
  return fl::application::platform() == fl::RuntimePlatform::Editor;
}

}  // namespace flushline
