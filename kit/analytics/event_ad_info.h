#pragma once
// EventAdInfo: one queued ad event: the kind of ad, the step of its life, its detail (optional)
// and when it happened (LmUtils::ConvertDateTimeToLong() at construction).
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>

#include "kit/ads/dn_ad_status.h"
#include "kit/ads/dn_ad_type.h"
#include "kit/analytics/ad_event_parameter.h"

namespace kit {

class EventAdInfo {
 public:
  EventAdInfo(DnAdType adType, DnAdStatus adStatus,
              std::optional<AdEventParameter> adEventParameter);

  DnAdType adType;
  DnAdStatus adStatus;
  std::optional<AdEventParameter> adEventParameter;
  int64_t time = 0;

  /// {"ad_type", "ad_status", "ad_id" (only with a parameter whose adId is not empty),
  /// "ad_info" (the parameter's object, whenever there is one), "time"}.
  nlohmann::ordered_json toJsonData() const;
};

}  // namespace kit
