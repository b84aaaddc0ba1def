#include "app/kit_setup.h"

#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/platform/android_host.h"
#include "game/shell/game_manager.h"
#include "kit/analytics/lm_game_analytics.h"
#include "kit/core/lm_constant.h"
#include "kit/core/lm_timer.h"
#include "kit/core/lm_utils.h"

namespace fl::app {

namespace {
// The host configuration of a run without --host-config.
constexpr const char* kDefaultLocalConfig =
    R"({"app_id": "flushline-android-dev", "version": "1.0.0", "channel": "desktop",)"
    R"( "show_log_to_console": true, "is_privacy": true, "is_more_game": true,)"
    R"( "first_show_ad_time": 0, "native_icon_refresh_time": 15})";
}  // namespace

std::optional<SimulatedAndroidHostOptions> androidHostOptions(const std::string& hostConfigFile) {
  SimulatedAndroidHostOptions options;
  if (hostConfigFile.empty()) {
    options.localConfig = kDefaultLocalConfig;
  } else {
    std::ifstream in(hostConfigFile, std::ios::binary);
    std::ostringstream text;
    if (!in || !(text << in.rdbuf())) {
      log::error("Cannot read the host configuration " + hostConfigFile + ".");
      return std::nullopt;
    }
    auto parsed = parseSimulatedAndroidHostOptions(text.str());
    if (!parsed) {
      log::error("The host configuration " + hostConfigFile + " is malformed.");
      return std::nullopt;
    }
    options = std::move(*parsed);
  }
  if (options.messageNode.empty())
    options.messageNode = std::string("LmUtilsPar/") + flushline::LmConstant::KitNodeName;
  if (options.videoResultMethod.empty()) options.videoResultMethod = "rewardVideoAdCallBack";
  return options;
}

bool setUpKit(const Options& options, World& world) {
  flushline::GameManager::openAd = options.kit;
  if (!options.analyticsUrl.empty() &&
      !flushline::LmGameAnalytics::setMainUrl(options.analyticsUrl)) {
    log::error("--analytics-url: expected an http or https address ending in \"/\", got \"" +
               options.analyticsUrl + "\".");
    return false;
  }
  if (options.platform != "android") {
    if (!options.hostConfig.empty())
      log::info("--host-config describes the Android host; not used on " + options.platform + ".");
    return true;
  }
  auto hostOptions = androidHostOptions(options.hostConfig);
  if (!hostOptions) return false;
  auto host = std::make_shared<SimulatedAndroidHost>(std::move(*hostOptions));
  android_host::install(flushline::LmConstant::JniClassName, host);
  SimulatedAndroidHost::attach(host, world);
  return true;
}

void tearDownKit() {
  flushline::LmUtils::resetKit();
  flushline::LmTimer::reset();
  android_host::install(flushline::LmConstant::JniClassName, nullptr);
}

}  // namespace fl::app
