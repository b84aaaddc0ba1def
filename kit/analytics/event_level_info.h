#pragma once
// EventLevelInfo: one level event: the level number, its LevelStatus text and when it happened
// (LmUtils::ConvertDateTimeToLong() at construction, milliseconds since 1970 UTC).
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace kit {

class EventLevelInfo {
 public:
  EventLevelInfo(int level, std::string status);

  std::string levelStatus;
  int64_t time = 0;
  int32_t levelID = 0;

  /// {"level_id", "status" (1 start, 2 complete, 3 fail, 4 skip; left out for any other
  /// text), "time"}.
  nlohmann::ordered_json toJsonData() const;
};

}  // namespace kit
