#pragma once
// The ad agent of a platform: Android's host agent, the mini-game's platform agent, else the
// editor's widget agent.
#include <memory>

#include "engine/platform/application.h"
#include "kit/ads/ad_agent.h"

namespace kit {

std::shared_ptr<AdAgent> makeAdAgent(fl::RuntimePlatform platform);

}  // namespace kit
