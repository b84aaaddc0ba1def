#pragma once
// LmConstant: the kit's fixed names shared with the Android host and the stored settings.

namespace kit {

struct LmConstant {
  /// Fully qualified name of the Android host class the kit calls through the bridge.
  static constexpr const char* JniClassName = "aa.b.c.a";
  /// Stored-settings key (int) of the analytics user id; absent until the first login.
  static constexpr const char* ST_KEY_UID = "st_key_uid";
  /// Stored-settings key (string) of the device id; created on first use and kept.
  static constexpr const char* ST_KEY_UUID = "st_key_uuid";
  /// Name of the kit's node; the Android host sends its messages there.
  static constexpr const char* KitNodeName = "LmUtils";
};

}  // namespace kit
