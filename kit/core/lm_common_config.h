#pragma once
// LmCommonConfig: the platform section of the kit's local configuration, validated at start-up.
//
// Only the record of the running platform is created (by init_local_config); otherConfig exists
// from the start. JSON values are nlohmann::ordered_json (include <nlohmann/json.hpp> to use them).
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace kit {

/// The mini-game section: every key is required.
struct LmWechatConfig {
  LmWechatConfig();
  ~LmWechatConfig();
  std::string appId;
  std::string version = "1.0.0";
  std::string reward_video_pos_id;
  std::unique_ptr<nlohmann::ordered_json> bannerAdConfigs;
  std::unique_ptr<nlohmann::ordered_json> intersitialAdConfigs;
  /// Reads "app_id", "banner_configs", "version", "reward_video_pos_id", "interstitial_configs"
  /// in that order; stops at the first missing key with its message on the error log (false).
  bool init_config(const nlohmann::ordered_json& data);
};

/// The Android host's configuration: every key optional.
struct LmNativeAndroidConfig {
  std::string appId;
  std::string version = "1.0.0";
  std::string channel = "1.0.0";
  /// Copies "app_id", "version" and "channel" when present. Always true.
  bool init_config(const nlohmann::ordered_json& data);
};

/// The editor's section: nothing is read.
struct LmDebugConfig {
  std::string appId;
  std::string version = "1.0.0";
  bool init_config(const nlohmann::ordered_json& data);
};

struct LmOtherConfig {
  /// The application's id at the publisher's analytics server ("" until configured).
  std::string dn_app_id;
};

struct LmCommonConfig {
  LmCommonConfig();
  ~LmCommonConfig();
  std::unique_ptr<LmWechatConfig> wechatConfig;
  std::unique_ptr<LmDebugConfig> debugConfig;
  std::unique_ptr<LmNativeAndroidConfig> androidConfig;
  std::unique_ptr<LmOtherConfig> otherConfig;
  /// Validates `data` for the running platform; null logs "本地配置为空，验证失败！" (false).
  bool init_local_config(const nlohmann::ordered_json* data);
};

}  // namespace kit
