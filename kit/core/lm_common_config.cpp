/*
 * Reads the local configuration into the record of the running platform. The entry point refuses
 * empty data and leaves the choice of record to the platform profile. The readers share small
 * helpers that look up a member and turn it into text. They differ in strictness: one stops at the
 * first missing key, another keeps defaults.
 */
#include "kit/core/lm_common_config.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "kit/core/lm_utils.h"
#include "kit/platform/platform_profile.h"

namespace kit {
namespace {

using Json = nlohmann::ordered_json;

std::string missingMessage(const char* key) {
  return std::string("本地配置数据不包含‘") + key + "’字段，联系运营获取并配置";
}

// A member's text: strings as they are, anything else as JSON text.
std::string textOf(const Json& value) {
  // The string "7" and the number 7 both give 7, without quotes.
  return value.is_string() ? value.get<std::string>() : value.dump();
}

// Null means the key is absent or `data` is no object. A key holding JSON null still counts as
// present.
const Json* member(const Json& data, const char* key) {
  if (!data.is_object()) return nullptr;
  auto it = data.find(key);
  return it == data.end() ? nullptr : &*it;
}

}  // namespace

LmWechatConfig::LmWechatConfig() = default;
// Defined here because the header only forward-declares the JSON type, and unique_ptr needs it
// complete to delete it.
LmWechatConfig::~LmWechatConfig() = default;

bool LmWechatConfig::init_config(const Json& data) {
  const Json* v = member(data, "app_id");
  // The comma operator logs first and then yields false as the result. Fields read before a
  // missing key keep their new values, so a false return can leave the record partly filled.
  if (!v) return fl::log::error(missingMessage("app_id")), false;
  appId = textOf(*v);
  if (!(v = member(data, "banner_configs")))
    return fl::log::error(missingMessage("banner_configs")), false;
  bannerAdConfigs = std::make_unique<Json>(*v);
  if (!(v = member(data, "version"))) return fl::log::error(missingMessage("version")), false;
  version = textOf(*v);
  if (!(v = member(data, "reward_video_pos_id")))
    return fl::log::error(missingMessage("reward_video_pos_id")), false;
  reward_video_pos_id = textOf(*v);
  if (!(v = member(data, "interstitial_configs")))
    return fl::log::error(missingMessage("interstitial_configs")), false;
  intersitialAdConfigs = std::make_unique<Json>(*v);
  return true;
}

// A missing key leaves the field's default, so without "version" it stays "1.0.0".
bool LmNativeAndroidConfig::init_config(const Json& data) {
  if (const Json* v = member(data, "app_id")) appId = textOf(*v);
  if (const Json* v = member(data, "version")) version = textOf(*v);
  if (const Json* v = member(data, "channel")) channel = textOf(*v);
  return true;
}

bool LmDebugConfig::init_config(const Json&) {
  return true;
}

LmCommonConfig::LmCommonConfig() : otherConfig(std::make_unique<LmOtherConfig>()) {}
LmCommonConfig::~LmCommonConfig() = default;

bool LmCommonConfig::init_local_config(const Json* data) {
  // Covers both no document at all and a document that is JSON null.
  if (!data || data->is_null()) {
    LmUtils::showLog("本地配置为空，验证失败！", LmLogType::Error);
    return false;
  }
  return currentPlatformProfile().readLocalConfig(*this, *data);
}

}  // namespace kit
