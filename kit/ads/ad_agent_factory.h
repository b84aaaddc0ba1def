#pragma once
// The ad agent of a platform: Android's host agent, the editor's widget agent. The mini-game
// agent is not in this build yet: WeChat gets none (error line), and the manager then skips
// every ad request with an error line.
#include <memory>

#include "engine/platform/application.h"
#include "kit/ads/ad_agent.h"

namespace flushline {

std::shared_ptr<AdAgent> makeAdAgent(fl::RuntimePlatform platform);

}  // namespace flushline
