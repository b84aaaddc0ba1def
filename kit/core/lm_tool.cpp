/*
 * Maps the runtime platform to a newly made tool that the caller owns; the editor, and a value
 * outside the listed cases, ends at the debug tool.
 */
#include "kit/core/lm_tool.h"

#include "kit/core/lm_tool_debug.h"
#include "kit/core/lm_tool_native_android.h"
#include "kit/core/lm_tool_wechat.h"

namespace kit {

std::unique_ptr<LmTool> makeLmTool(fl::RuntimePlatform platform) {
  switch (platform) {
    case fl::RuntimePlatform::Android:
      return std::make_unique<LmToolNativeAndroid>();
    case fl::RuntimePlatform::WeChat:
      return std::make_unique<LmToolWechat>();
    case fl::RuntimePlatform::Editor:
      break;
  }
  return std::make_unique<LmToolDebug>();
}

}  // namespace kit
