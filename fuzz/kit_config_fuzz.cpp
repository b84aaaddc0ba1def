// The kit's configuration: the local resource (editor and mini-game flavours) or the Android
// host's answer, read at start-up, then every typed read the ads make of it.
#include "engine/core/world.h"
#include "fuzz/kit_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using kit::LmUtils;
  fl::fuzz::quietLog();
  std::string text(fl::fuzz::text(data, size));
  fl::fuzz::resetKit();
  {
    fl::World world;
    fl::RuntimePlatform platform = size % 3 == 0   ? fl::RuntimePlatform::Android
                                   : size % 3 == 1 ? fl::RuntimePlatform::WeChat
                                                   : fl::RuntimePlatform::Editor;
    fl::fuzz::writeKitConfig(text);
    fl::fuzz::startKit(world, platform, text);
    for (int i = 0; i < 3; ++i) world.step(fl::FrameClock::kFixedStep);
    for (const char* key : {"banner_refresh_time", "show_log_to_console", "only_local",
                            "interstitial_configs", "native_icon_refresh_time"}) {
      kit::LmUtils::getConfigIntValue(key, 0);
      kit::LmUtils::getConfigFloatValue(key, 0);
      kit::LmUtils::getConfigBooleanValue(key, false);
      kit::LmUtils::getConfigStrValue(key, "");
      kit::LmUtils::getConfigJsonArryValue(key);
    }
  }
  fl::fuzz::resetKit();
  return 0;
}
