#pragma once
// Which platform the game runs on. Branches everywhere follow one order: Android, else WeChat
// mini-game, else editor, else nothing.
#include <string>

namespace flushline {

struct PlatUtils {
  /// True on the WeChat mini-game build (fixed at launch by the platform option).
  static bool isWechat;
  /// Distribution channel of the Android build, set by the kit from its configuration.
  static std::string native_channel;
  /// The engine reports Android.
  static bool isAndroid();
  /// The engine runs as the editor (the desktop development flavour).
  static bool isDebug();
};

}  // namespace flushline
