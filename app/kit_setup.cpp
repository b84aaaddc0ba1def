/*
 * Turns the launch options into a running service kit and its simulated host. setUpKit sets the
 * kit's statics, then picks the host by platform name from a table; the installer reads the host
 * configuration, fills in defaults, registers the host globally and attaches it to the world. A
 * false result makes Runner::setUp fail, and tearDownKit undoes the global registrations.
 */
#include "app/kit_setup.h"

#include <fstream>
#include <sstream>

#include "app/video_overlay.h"
#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/platform/host_bridge.h"
#include "engine/platform/wechat_platform.h"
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
    R"( "show_log_to_console": true, "auto_sign": "true", "is_privacy": true, "is_more_game": true,)"
    R"( "first_show_ad_time": 0, "native_icon_refresh_time": 15})";

// The text of a host configuration file, or null with an error line.
std::optional<std::string> readHostConfig(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  // An empty file is refused too: inserting a stream buffer that yields no characters sets the
  // fail bit.
  if (!in || !(text << in.rdbuf())) {
    log::error("Cannot read the host configuration " + file + ".");
    return std::nullopt;
  }
  return text.str();
}
}  // namespace

std::optional<SimulatedWeChatOptions> wechatPlatformOptions(const std::string& hostConfigFile) {
  // The simulated device speaks the player's language, as a phone's WeChat does, unless the
  // host configuration names another.
  SimulatedWeChatOptions defaults;
  defaults.systemInfo.language = wechatLanguageOf(application::systemLanguage());
  if (hostConfigFile.empty()) return defaults;
  auto text = readHostConfig(hostConfigFile);
  if (!text) return std::nullopt;
  // The defaults go in as the starting point, so the device language set above is there before the
  // file's text is read.
  auto parsed = parseSimulatedWeChatOptions(*text, std::move(defaults));
  if (!parsed) log::error("The host configuration " + hostConfigFile + " is malformed.");
  return parsed;
}

std::optional<SimulatedAndroidHostOptions> androidHostOptions(const std::string& hostConfigFile) {
  SimulatedAndroidHostOptions options;
  if (hostConfigFile.empty()) {
    options.localConfig = kDefaultLocalConfig;
  } else {
    auto text = readHostConfig(hostConfigFile);
    if (!text) return std::nullopt;
    auto parsed = parseSimulatedAndroidHostOptions(*text);
    if (!parsed) {
      log::error("The host configuration " + hostConfigFile + " is malformed.");
      return std::nullopt;
    }
    options = std::move(*parsed);
  }
  // Filled in after both branches, so a configuration file that leaves out the node or the method
  // gets the same defaults as a run without a file.
  if (options.messageNode.empty())
    options.messageNode = std::string("LmUtilsPar/") + kit::LmConstant::KitNodeName;
  if (options.videoResultMethod.empty()) options.videoResultMethod = "rewardVideoAdCallBack";
  return options;
}

namespace {
// In a window (or when the host configuration's "video.overlay" asks for it), rewarded videos
// show the on-screen pretend video instead of answering by script.
bool installWeChatPlatform(const Options& options, World& world) {
  auto platformOptions = wechatPlatformOptions(options.hostConfig);
  if (!platformOptions) return false;
  // Only an empty brand is replaced; one given by the host configuration stays. The product name
  // was set at the start of Runner::setUp.
  if (platformOptions->systemInfo.brand.empty())
    platformOptions->systemInfo.brand = application::productName();
  // An explicit "video.overlay" wins either way. Left out, it follows the run: overlay in a
  // window, scripted answers when headless.
  if (platformOptions->videoOverlay.value_or(!application::headless()))
    platformOptions->presentVideo = VideoOverlay::presenter();
  // Shared, because the same object is handed both to the global registration and to the world.
  auto platform = std::make_shared<SimulatedWeChatPlatform>(std::move(*platformOptions));
  wechat::install(platform);
  SimulatedWeChatPlatform::attach(platform, world);
  return true;
}

bool installAndroidHost(const Options& options, World& world) {
  auto hostOptions = androidHostOptions(options.hostConfig);
  if (!hostOptions) return false;
  if (hostOptions->videoOverlay.value_or(!application::headless()))
    hostOptions->presentVideo = VideoOverlay::presenter();
  auto host = std::make_shared<SimulatedAndroidHost>(std::move(*hostOptions));
  // Registered under the kit's JNI class name; tearDownKit must use the same name to remove it.
  host_bridge::install(kit::LmConstant::JniClassName, host);
  SimulatedAndroidHost::attach(host, world);
  return true;
}

// The desktop stand-in of each platform's host; a platform without one (the editor) runs on
// its own.
struct StandIn {
  const char* optionName;
  bool (*install)(const Options&, World&);
};
constexpr StandIn kStandIns[] = {
    {"android", installAndroidHost},
    {"wechat", installWeChatPlatform},
};
}  // namespace

bool setUpKit(const Options& options, World& world) {
  // Set before the address check and the host, so it holds even when a later step fails.
  flushline::GameManager::openAd = options.kit;
  if (!options.analyticsUrl.empty() && !kit::LmGameAnalytics::setMainUrl(options.analyticsUrl)) {
    log::error("--analytics-url: expected an http or https address ending in \"/\", got \"" +
               options.analyticsUrl + "\".");
    return false;
  }
  // The first match decides the result: a host that cannot be installed stops the start rather
  // than leaving the run without one.
  for (const StandIn& standIn : kStandIns)
    if (options.platform == standIn.optionName) return standIn.install(options, world);
  if (!options.hostConfig.empty())
    log::info("--host-config describes the simulated hosts; not used on " + options.platform + ".");
  return true;
}

void tearDownKit() {
  // Runner::run gets here on each way out, also when set-up stopped early or no display was found,
  // so these calls must cope with a kit that was not set up.
  kit::LmUtils::resetKit();
  kit::LmTimer::reset();
  host_bridge::install(kit::LmConstant::JniClassName, nullptr);
  wechat::install(nullptr);
}

}  // namespace fl::app
