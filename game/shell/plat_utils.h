#pragma once
// Which platform the game runs on. Branches everywhere follow one order: Android, else WeChat
// mini-game, else editor, else nothing.
#include <string>

namespace flushline {

struct PlatUtils {
  /// True on the WeChat mini-game build (fixed at launch by the platform option).
  static bool isWechat;
  /// Distribution channel of the Android build: the Android configuration's "channel" ("" when
  /// it has none), copied by TakeKitChannel.
  static std::string native_channel;
  /// Once the kit has read its local configuration: a present "channel" of the Android
  /// configuration becomes native_channel; on other platforms, or without the key, nothing.
  static void TakeKitChannel();
  /// The engine reports Android.
  static bool isAndroid();
  /// The engine runs as the editor (the desktop development flavour).
  static bool isDebug();
};

}  // namespace flushline
