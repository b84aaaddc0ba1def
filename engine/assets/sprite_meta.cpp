/*
 * Reads a sprite's pivot and scale from JSON. Each field is checked on its own, so one bad field
 * does not discard the other, and complaints about both are joined into a single log line.
 */
#include "engine/assets/sprite_meta.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/json_text.h"
#include "engine/core/log.h"

namespace fl {

namespace {
bool finiteNumber(const nlohmann::json& j) {
  return j.is_number() && std::isfinite(j.get<double>());
}
}  // namespace

SpriteMeta SpriteMeta::parse(std::string_view json, std::string_view source) {
  SpriteMeta meta;
  auto doc = parseJson<nlohmann::json>(json);
  // Text that failed to parse is not an object either, so it takes this path too.
  if (!doc.is_object()) {
    log::error("Sprite meta is not a JSON object: " + std::string(source));
    return meta;
  }
  std::string bad;
  if (auto it = doc.find("pivot"); it != doc.end()) {
    if (it->is_array() && it->size() == 2 && finiteNumber((*it)[0]) && finiteNumber((*it)[1]))
      meta.pivot = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    else
      bad = "pivot must be [x, y]";
  }
  if (auto it = doc.find("pixelsPerUnit"); it != doc.end()) {
    // The comparison uses the float value: 1e-60 rounds to 0 as a float and is refused.
    if (finiteNumber(*it) && it->get<float>() > 0)
      meta.pixelsPerUnit = it->get<float>();
    else
      bad += std::string(bad.empty() ? "" : "; ") + "pixelsPerUnit must be a number above 0";
  }
  if (!bad.empty()) log::error("Sprite meta " + std::string(source) + ": " + bad);
  return meta;
}

}  // namespace fl
