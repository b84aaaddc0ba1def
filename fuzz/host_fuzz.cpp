// Host messages and host configuration. The input is "method\0argument": the message goes to
// the kit's node on a started Android kit with a rewarded video waiting for its result; the
// whole input is also read as the simulated hosts' configuration (--host-config).
#include "engine/core/world.h"
#include "fuzz/kit_support.h"
#include "kit/ads/lm_ad_manager.h"
#include "kit/ads/reward_video_call_back.h"
#include "kit/hosts/simulated_wechat_platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using kit::LmUtils;
  fl::fuzz::quietLog();
  std::string_view in = fl::fuzz::text(data, size);
  fl::parseSimulatedAndroidHostOptions(in);
  fl::parseSimulatedWeChatOptions(in);
  auto [method, argument] = fl::fuzz::split(in);
  if (method.empty()) method = "rewardVideoAdCallBack";
  fl::fuzz::resetKit();
  {
    fl::World world;
    fl::fuzz::startKit(world, fl::RuntimePlatform::Android, "{}");
    if (kit::LmUtils::adManager)
      kit::LmUtils::adManager->showReardVideoAd(
          std::make_shared<kit::RewardVideoCallBack>([] {}, [](std::string) {}));
    fl::host_bridge::sendMessage("LmUtilsPar/LmUtils", method, argument);
    if (kit::LmUtils::instance) kit::LmUtils::instance->receiveHostMessage(method, argument);
    world.step(fl::FrameClock::kFixedStep);
  }
  fl::fuzz::resetKit();
  return 0;
}
