#pragma once
// AdEventParameter: the detail of one ad event: the ad unit id and, when known, the platform's
// code, message and a tag.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace kit {

class AdEventParameter {
 public:
  /// The code's "not set" value: such a code is left out of the JSON form.
  static constexpr int32_t kNoCode = -999;

  explicit AdEventParameter(std::string adId);
  AdEventParameter(std::string adId, int32_t code, std::string msg);
  AdEventParameter(std::string adId, int32_t code, std::string msg, std::string tag);

  int32_t code = kNoCode;
  std::string msg;
  std::string tag;
  std::string adId;

  /// {"adId" (always), "code" (unless not set), "msg" and "tag" (unless empty)}.
  nlohmann::ordered_json toJsonData() const;
};

}  // namespace kit
