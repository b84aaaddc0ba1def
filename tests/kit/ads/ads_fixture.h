#pragma once
// Ad tests: a kit started on a chosen platform with a controlled wall clock, and the simulated
// Android host attached to the world.
#include <memory>
#include <string>

#include "kit/ads/lm_ad_manager.h"
#include "kit/core/lm_constant.h"
#include "kit/hosts/simulated_android_host.h"
#include "tests/kit/core/kit_fixture.h"

namespace kit::test {

class AdsTest : public KitTest {
 protected:
  AdsTest() {
    fl::application::setScreenSize(1080, 1920);
    LmUtils::setTimeSource([this] { return nowMs; });
  }
  ~AdsTest() override { fl::host_bridge::install(LmConstant::JniClassName, nullptr); }

  /// Android: the host's configuration is `config`; start-up reaches server init at once.
  void startAndroid(const std::string& config) {
    fl::application::setPlatform(fl::RuntimePlatform::Android);
    fl::SimulatedAndroidHostOptions o;
    o.localConfig = config;
    o.messageNode = "LmUtilsPar/LmUtils";
    o.videoResultMethod = "rewardVideoAdCallBack";
    host = std::make_shared<fl::SimulatedAndroidHost>(o);
    fl::host_bridge::install(LmConstant::JniClassName, host);
    fl::SimulatedAndroidHost::attach(host, world);
    startKit();
    ASSERT_TRUE(LmUtils::commonIsInit);
    host->clearCalls();
  }
  /// The editor with `section` as its "test" configuration; server init at once.
  void startEditor(const std::string& section) {
    fl::application::setPlatform(fl::RuntimePlatform::Editor);
    writeConfig(R"({"other": {"dn_app_id": "x"}, "test": )" + section + "}");
    startKit();
    ASSERT_TRUE(LmUtils::commonIsInit);
  }
  /// Steps whole seconds of frame time (and of the wall clock) in quarter-second frames.
  void seconds(float s) {
    for (int i = 0; i < static_cast<int>(s * 4 + 0.5f); ++i) {
      nowMs += 250;
      world.step(0.25f);
    }
  }
  int hostCalls(const std::string& call) const {
    int n = 0;
    for (auto& c : host->calls()) n += c == call;
    return n;
  }
  LmAdManager& manager() { return *LmUtils::adManager; }

  int64_t nowMs = 1'700'000'000'000;
  std::shared_ptr<fl::SimulatedAndroidHost> host;
};

}  // namespace kit::test
