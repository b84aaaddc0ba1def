#pragma once
// Shared by the kit's fuzz targets: a clean kit started on a platform, a tool that answers the
// device information at once, and a known good configuration.
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/node.h"
#include "engine/platform/application.h"
#include "engine/platform/host_bridge.h"
#include "fuzz/fuzz_support.h"
#include "kit/core/lm_constant.h"
#include "kit/core/lm_timer.h"
#include "kit/core/lm_tool.h"
#include "kit/core/lm_utils.h"
#include "kit/hosts/simulated_android_host.h"

namespace fl::fuzz {

inline const char* kGoodKitConfig = R"({"other": {"dn_app_id": "app-7"},
  "test": {"show_log_to_console": true, "only_local": 5},
  "wechat": {"app_id": "wx1", "banner_configs": [], "version": "2.0.1", "reward_video_pos_id": "",
             "interstitial_configs": [], "only_local": 5}})";

/// A tool that does nothing but answer the device information.
class QuietTool : public kit::LmTool {
 public:
  void init(const nlohmann::ordered_json&) override {}
  void jumpMoreGame() override {}
  void jumpPravicy() override {}
  void exitGame() override {}
  void vibrate(kit::VibrateType) override {}
  void getDeviceInfo(std::shared_ptr<nlohmann::ordered_json> data,
                     DeviceInfoCallBack callBack) override {
    (*data)["device_model"] = "Fuzz";
    callBack(true, "ok");
  }
  void showLmRealNameAuthPanel() override {}
};

/// Forgets everything a kit start left: the kit's statics, its timers and the host.
inline void resetKit() {
  kit::LmUtils::resetKit();
  kit::LmTimer::reset();
  host_bridge::install(kit::LmConstant::JniClassName, nullptr);
  application::setPlatform(RuntimePlatform::Editor);
}

/// Writes the kit's configuration resource into this process's scratch folder and reads
/// resources from there.
inline void writeKitConfig(std::string_view text) {
  auto res = scratch("kit") / "res";
  std::filesystem::create_directories(res / "LmConfig");
  std::ofstream(res / "LmConfig/configs.json", std::ios::binary)
      .write(text.data(), static_cast<std::streamsize>(text.size()));
  Resources::setRoot(res.string());
}

/// Starts the kit on `platform` (the world must exist). On Android the simulated host holds
/// `hostConfig` as its local configuration; elsewhere the resource does.
inline std::shared_ptr<SimulatedAndroidHost> startKit(World& world, RuntimePlatform platform,
                                                      const std::string& hostConfig = "{}") {
  application::setPlatform(platform);
  std::shared_ptr<SimulatedAndroidHost> host;
  if (platform == RuntimePlatform::Android) {
    SimulatedAndroidHostOptions o;
    o.localConfig = hostConfig;
    o.messageNode = "LmUtilsPar/LmUtils";
    o.videoResultMethod = "rewardVideoAdCallBack";
    host = std::make_shared<SimulatedAndroidHost>(o);
    host_bridge::install(kit::LmConstant::JniClassName, host);
    SimulatedAndroidHost::attach(host, world);
  }
  Node* par = Node::create("LmUtilsPar");
  Node::create("LmUtils", par)->addComponent<kit::LmUtils>();
  return host;
}

}  // namespace fl::fuzz
