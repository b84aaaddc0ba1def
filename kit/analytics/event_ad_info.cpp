/*
 * Stamps an ad event with the time at construction and later renders it as one JSON record, so
 * time spent waiting before rendering does not change its timestamp.
 */
#include "kit/analytics/event_ad_info.h"

#include <nlohmann/json.hpp>

#include "kit/core/lm_utils.h"

namespace kit {

EventAdInfo::EventAdInfo(DnAdType adType, DnAdStatus adStatus,
                         std::optional<AdEventParameter> adEventParameter)
    : adType(adType),
      adStatus(adStatus),
      adEventParameter(std::move(adEventParameter)),
      time(LmUtils::ConvertDateTimeToLong()) {}

nlohmann::ordered_json EventAdInfo::toJsonData() const {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  out["ad_type"] = static_cast<int>(adType);
  out["ad_status"] = static_cast<int>(adStatus);
  if (adEventParameter) {
    // An empty id is left out here, yet the nested object still carries it as "adId":"".
    if (!adEventParameter->adId.empty()) out["ad_id"] = adEventParameter->adId;
    out["ad_info"] = adEventParameter->toJsonData();
  }
  out["time"] = time;
  return out;
}

}  // namespace kit
