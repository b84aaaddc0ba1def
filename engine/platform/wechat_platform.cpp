/*
 * Holds the one platform object in use; a caller keeping current()'s result keeps it alive after
 * install replaces it.
 */
#include "engine/platform/wechat_platform.h"

namespace fl::wechat {
namespace {
std::shared_ptr<WeChatPlatform>& slot() {
  static std::shared_ptr<WeChatPlatform> platform;
  return platform;
}
}  // namespace

void install(std::shared_ptr<WeChatPlatform> platform) {
  slot() = std::move(platform);
}

std::shared_ptr<WeChatPlatform> current() {
  return slot();
}

}  // namespace fl::wechat
