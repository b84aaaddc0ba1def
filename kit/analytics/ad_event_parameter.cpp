/*
 * Holds the detail of one ad event and renders it as a JSON object in which unset parts are
 * missing instead of empty.
 */
#include "kit/analytics/ad_event_parameter.h"

#include <nlohmann/json.hpp>

namespace kit {

AdEventParameter::AdEventParameter(std::string adId) : adId(std::move(adId)) {}

AdEventParameter::AdEventParameter(std::string adId, int32_t code, std::string msg)
    : code(code), msg(std::move(msg)), adId(std::move(adId)) {}

AdEventParameter::AdEventParameter(std::string adId, int32_t code, std::string msg, std::string tag)
    : code(code), msg(std::move(msg)), tag(std::move(tag)), adId(std::move(adId)) {}

nlohmann::ordered_json AdEventParameter::toJsonData() const {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  out["adId"] = adId;
  // The test is against kNoCode, not zero, so a real code 0 is still written.
  if (code != kNoCode) out["code"] = code;
  if (!msg.empty()) out["msg"] = msg;
  if (!tag.empty()) out["tag"] = tag;
  return out;
}

}  // namespace kit
