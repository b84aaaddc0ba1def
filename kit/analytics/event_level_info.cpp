/*
 * Stamps a level event at construction and renders it as JSON, translating the status text to its
 * number only at that point.
 */
#include "kit/analytics/event_level_info.h"

#include <nlohmann/json.hpp>

#include "kit/analytics/level_status.h"
#include "kit/core/lm_utils.h"

namespace kit {

EventLevelInfo::EventLevelInfo(int level, std::string status)
    : levelStatus(std::move(status)), time(LmUtils::ConvertDateTimeToLong()), levelID(level) {}

nlohmann::ordered_json EventLevelInfo::toJsonData() const {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  out["level_id"] = levelID;
  // Zero is just a local marker for unknown text: "complete" gives 2, while "paused" gives 0 and
  // so no "status" key.
  int status = levelStatus == LevelStatus::GameStart  ? 1
               : levelStatus == LevelStatus::GameWin  ? 2
               : levelStatus == LevelStatus::GameFail ? 3
               : levelStatus == LevelStatus::GameSkip ? 4
                                                      : 0;
  if (status != 0) out["status"] = status;
  out["time"] = time;
  return out;
}

}  // namespace kit
