#pragma once
// LmAdConfig: whether one ad location allows banners and interstitials, and the list of them
// read from the configuration key "ad_location_configs".
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace kit {

class LmAdConfig {
 public:
  int location = -1;
  bool show_banner_ad = true;
  bool show_intersitial_ad = true;

  /// "#location=" + location + " #show_banner_ad=" + True/False + " #show_intersitial_ad=" + ...
  std::string ToString() const;
};

/// The records of a JSON array of {"location", "show_banner_ad", "show_intersitial_ad"}; each
/// member is read as text (flags true/false in any letter case, so JSON booleans and strings
/// both work). An element that is not an object, lacks a member or does not parse is skipped
/// with an error line; a location listed twice keeps its first entry (error line). A value that
/// is not an array gives no records (error line unless it is null).
std::map<int, LmAdConfig> parseAdLocationConfigs(const nlohmann::ordered_json& list);

}  // namespace kit
