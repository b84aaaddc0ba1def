/*
 * Turns the configured list of ad locations into a map keyed by location number. Each entry's
 * members are converted to text, trimmed and lower-cased before parsing, and the readers return an
 * empty optional when a member is missing or unreadable. One bad entry costs just itself: it is
 * logged and the loop goes on.
 */
#include "kit/ads/lm_ad_config.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/number_text.h"
#include "kit/core/lm_utils.h"
#include "kit/core/text_form.h"

namespace kit {
namespace {

using Json = nlohmann::ordered_json;

std::string trimmedLower(std::string text) {
  // The unsigned char parameter matters: isspace and tolower are undefined for negative char
  // values, which bytes of non-ASCII text can be.
  auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  while (!text.empty() && blank(static_cast<unsigned char>(text.back()))) text.pop_back();
  size_t start = 0;
  while (start < text.size() && blank(static_cast<unsigned char>(text[start]))) ++start;
  text.erase(0, start);
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::optional<bool> readFlag(const Json& element, const char* key) {
  auto it = element.find(key);
  if (it == element.end()) return std::nullopt;
  std::string word = trimmedLower(configTextForm(*it));
  if (word == "true") return true;
  if (word == "false") return false;
  // A word such as "yes" gives no value rather than false, so a typing error rejects the entry
  // instead of quietly switching an ad off.
  return std::nullopt;
}

std::optional<int> readLocation(const Json& element) {
  auto it = element.find("location");
  if (it == element.end()) return std::nullopt;
  return fl::parseWhole(trimmedLower(configTextForm(*it)));
}

}  // namespace

std::string LmAdConfig::ToString() const {
  return "#location=" + std::to_string(location) + " #show_banner_ad=" + textForm(show_banner_ad) +
         " #show_intersitial_ad=" + textForm(show_intersitial_ad);
}

std::map<int, LmAdConfig> parseAdLocationConfigs(const Json& list) {
  std::map<int, LmAdConfig> out;
  if (list.is_null()) return out;
  if (!list.is_array()) {
    fl::log::error("ad_location_configs is not a list: " + list.dump());
    return out;
  }
  for (const Json& element : list) {
    if (!element.is_object()) {
      fl::log::error("ad_location_configs entry is not an object: " + element.dump());
      continue;
    }
    auto banner = readFlag(element, "show_banner_ad");
    auto interstitial = readFlag(element, "show_intersitial_ad");
    auto location = readLocation(element);
    // All three members are read before this test, so one error line covers whichever of them
    // failed.
    if (!banner || !interstitial || !location) {
      fl::log::error(
          "ad_location_configs entry skipped (needs a whole location and two "
          "true/false switches): " +
          element.dump());
      continue;
    }
    LmAdConfig config;
    config.show_banner_ad = *banner;
    config.show_intersitial_ad = *interstitial;
    config.location = *location;
    // emplace leaves an existing key untouched and reports false, so of two entries for location 3
    // the one earlier in the list stays.
    if (!out.emplace(config.location, config).second)
      fl::log::error("ad_location_configs lists location " + std::to_string(config.location) +
                     " twice; the first entry is kept");
  }
  return out;
}

}  // namespace kit
