#pragma once
// Which platform the game runs on, as the platform's profile (kit/platform/platform_profile.h):
// the screens ask it what differs (ads, bundles, language) instead of testing which platform it
// is, so a new platform needs no branch in the game.
#include <string>

namespace kit {
struct PlatformProfile;
}

namespace flushline {

struct PlatUtils {
  /// The running platform's profile (fixed at launch by the platform option).
  static const kit::PlatformProfile& profile();
  /// Which platform it is, for readers that only need to know that (the profile says what
  /// differs): the engine reports Android; the game runs as the WeChat mini-game (fixed at
  /// launch); the engine runs as the editor, the desktop development flavour.
  static bool isAndroid();
  static bool isWechat();
  static bool isDebug();
  /// Distribution channel of the Android build: the Android configuration's "channel" ("" when
  /// it has none), copied by TakeKitChannel.
  static std::string native_channel;
  /// Once the kit has read its local configuration: a present "channel" of the Android
  /// configuration becomes native_channel; on other platforms, or without the key, nothing.
  static void TakeKitChannel();
};

}  // namespace flushline
