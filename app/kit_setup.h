#pragma once
// Puts the service kit into the app from the launch options: the kit switch, the analytics
// server address and the simulated host of the flavour: the Android host on android, the
// WeChat platform on wechat. A rewarded video of either shows the pretend-video overlay
// (app/video_overlay.h) in a window, or headless when the host configuration's "video" object
// says "overlay": true; otherwise it answers as the configuration scripts it.
#include <optional>
#include <string>

#include "app/options.h"
#include "kit/hosts/simulated_android_host.h"
#include "kit/hosts/simulated_wechat_platform.h"

namespace fl {
class World;
}

namespace fl::app {

/// The simulated host's behaviour: the "android" object of the host configuration file, or
/// the built-in defaults without a file (a configuration that shows every menu ad and earns
/// every video after 1 s). The message node and method default to the kit's
/// ("LmUtilsPar/LmUtils", "rewardVideoAdCallBack"). Null, with an error line, when the file
/// cannot be read or is malformed.
std::optional<SimulatedAndroidHostOptions> androidHostOptions(const std::string& hostConfigFile);

/// The simulated WeChat platform's behaviour: the "wechat" object of the host configuration
/// file, or the defaults without a file (SDK code 0, a login code, videos watched to the end
/// after 1 s). Null, with an error line, when the file cannot be read or is malformed.
std::optional<SimulatedWeChatOptions> wechatPlatformOptions(const std::string& hostConfigFile);

/// Sets the kit switch and the analytics address and, with --platform android or wechat,
/// installs the simulated host or platform (advanced by `world`'s frames). False, with an error
/// line, on a bad address or host configuration.
bool setUpKit(const Options& options, World& world);

/// Forgets the kit's statics (nodes, timers, the ad manager) and the simulated host and
/// platform; call it while the world they belong to still exists.
void tearDownKit();

}  // namespace fl::app
