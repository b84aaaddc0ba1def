/*
 * Reads scene fields into physics components, refusing malformed values with an error line. Each
 * reader treats an absent key as success and writes its result only after its checks pass, so
 * callers can pass in the current value. Vectors and points are parsed from the field's JSON text;
 * numbers and flags come from Fields directly.
 */
#include "engine/physics/field_reading.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/node.h"

namespace fl::fields {

namespace {
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
}

void error(const Component& who, std::string_view what) {
  std::string line = std::string(who.typeName()) + " on node \"" +
                     (who.node() ? who.node()->name() : std::string("?")) + "\": ";
  line += what;
  log::error(line);
}

bool readFloat(const Fields& f, std::string_view key, const Component& who, float& out, float min) {
  if (!f.has(key)) return true;
  // A value that falls back to NaN fails the finite check; v < min alone would let it through.
  float v = f.getFloat(key, kNaN);
  if (!std::isfinite(v) || v < min) {
    error(who, "\"" + std::string(key) + "\" is not a number of at least " + std::to_string(min) +
                   "; kept " + std::to_string(out));
    return false;
  }
  out = v;
  return true;
}

bool readBool(const Fields& f, std::string_view key, const Component& who, bool& out) {
  if (!f.has(key)) return true;
  // Read with both fallbacks: a real flag gives the same answer twice, while a value that falls
  // back gives false and then true.
  bool a = f.getBool(key, false), b = f.getBool(key, true);
  if (a != b) {
    error(who, "\"" + std::string(key) + "\" is not true or false");
    return false;
  }
  out = a;
  return true;
}

bool readVec2(const Fields& f, std::string_view key, const Component& who, Vec2& out) {
  if (!f.has(key)) return true;
  // With exceptions off, bad text gives a discarded value, which is not an array and is refused
  // below.
  auto j = nlohmann::json::parse(f.getJson(key), nullptr, false);
  if (!j.is_array() || j.size() < 2 || j.size() > 3 || !j[0].is_number() || !j[1].is_number() ||
      (j.size() == 3 && !j[2].is_number())) {
    error(who, "\"" + std::string(key) + "\" is not [x, y]");
    return false;
  }
  out = {j[0].get<float>(), j[1].get<float>()};
  return true;
}

bool readPoints(const Fields& f, std::string_view key, const Component& who,
                std::vector<Vec2>& out) {
  if (!f.has(key)) return true;
  auto j = nlohmann::json::parse(f.getJson(key), nullptr, false);
  if (!j.is_array()) {
    error(who, "\"" + std::string(key) + "\" is not a list of [x, y] points");
    return false;
  }
  // Gathered aside, so a bad entry late in the list leaves the caller's points untouched.
  std::vector<Vec2> pts;
  for (auto& e : j) {
    if (!e.is_array() || e.size() < 2 || e.size() > 3 || !e[0].is_number() || !e[1].is_number()) {
      error(who, "\"" + std::string(key) + "\" has an entry that is not [x, y]: " + e.dump());
      return false;
    }
    pts.push_back({e[0].get<float>(), e[1].get<float>()});
  }
  out = std::move(pts);
  return true;
}

}  // namespace fl::fields
