/*
 * Turns a setting into the type name and the whole number or text that a store keeps, and back
 * again. Ints and strings pass through unchanged; a float travels as its bit pattern, so 1.0f is
 * stored as 1065353216 and reads back bit for bit. Reading tests type name, kind of entry and
 * range together, and whatever fits no case falls through to the error line.
 */
#include "engine/storage/stored_value.h"

#include <cstring>
#include <limits>

#include "engine/core/log.h"

namespace fl {
namespace {
// The web build's C++ library has no std::bit_cast.
uint32_t bitsOf(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}
float floatOf(uint32_t u) {
  float f;
  std::memcpy(&f, &u, sizeof f);
  return f;
}
}  // namespace

StoredForm storedFormOf(const SettingValue& value) {
  if (const int* i = std::get_if<int>(&value)) return {"int", int64_t{*i}};
  if (const float* f = std::get_if<float>(&value)) return {"float", int64_t{bitsOf(*f)}};
  return {"string", std::get<std::string>(value)};
}

std::optional<SettingValue> settingValueOf(std::string_view type, const StoredRead& stored,
                                           std::string_view key) {
  if (const auto* text = std::get_if<std::string_view>(&stored); text && type == "string")
    return SettingValue(std::in_place_type<std::string>, *text);
  if (const int64_t* v = std::get_if<int64_t>(&stored)) {
    if (type == "int" && *v >= std::numeric_limits<int>::min() &&
        *v <= std::numeric_limits<int>::max())
      return SettingValue(static_cast<int>(*v));
    // The range runs past the largest int because negative floats have the top bit set: -1.0f is
    // stored as 3212836864.
    if (type == "float" && *v >= 0 && *v <= std::numeric_limits<uint32_t>::max())
      return SettingValue(floatOf(static_cast<uint32_t>(*v)));
  }
  log::error("Stored setting \"" + std::string(key) + "\" holds a malformed " +
             (type.empty() ? std::string("entry") : std::string(type) + " value") +
             "; it reads as missing.");
  return std::nullopt;
}

}  // namespace fl
