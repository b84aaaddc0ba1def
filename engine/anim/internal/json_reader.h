#pragma once
// Internal to engine/anim: strict reading of our animation JSON with the first problem kept as
// one message "where: what" (where is a path such as animations.walk.bones.arm.rotate[2]).
#include <nlohmann/json.hpp>
#include <string>

#include "engine/anim/keyframes.h"
#include "engine/core/math.h"

namespace fl::anim_json {

using json = nlohmann::ordered_json;

class Reader {
 public:
  /// Records the first problem; always returns false so callers can `return r.fail(...)`.
  bool fail(const std::string& where, const std::string& what);
  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

  /// An optional number field; absent keeps `out`.
  bool number(const json& obj, const char* key, const std::string& where, float& out);
  /// An optional string field; absent keeps `out`, null reads as "" when `nullIsEmpty`.
  bool string(const json& obj, const char* key, const std::string& where, std::string& out,
              bool nullIsEmpty = false);
  /// An optional boolean field.
  bool boolean(const json& obj, const char* key, const std::string& where, bool& out);
  /// A required non-empty string field.
  bool name(const json& obj, const std::string& where, std::string& out);
  /// "#rrggbb", "#rrggbbaa", [r, g, b] or [r, g, b, a] with components in [0, 1].
  bool color(const json& value, const std::string& where, Color& out);
  /// An object is required at `where`.
  bool object(const json& value, const std::string& where);
  bool array(const json& value, const std::string& where);

  /// Reads the shared key fields "time" (seconds, >= 0, not before the previous key) and
  /// "curve" ("linear" or "stepped"), then the value with `readValue(keyObject, where, value)`.
  template <class T, class F>
  bool keys(const json& value, const std::string& where, KeyCurve<T>& curve, F readValue) {
    if (!array(value, where)) return false;
    curve.keys.clear();
    for (size_t i = 0; i < value.size(); ++i) {
      std::string at = where + "[" + std::to_string(i) + "]";
      const json& k = value[i];
      if (!object(k, at)) return false;
      Keyframe<T> key;
      if (!keyTiming(k, at, key.time, key.interpolation)) return false;
      if (!curve.keys.empty() && key.time < curve.keys.back().time)
        return fail(at + ".time", "keys must be in ascending time");
      if (!readValue(k, at, key.value)) return false;
      curve.keys.push_back(std::move(key));
    }
    return true;
  }

 private:
  bool keyTiming(const json& key, const std::string& where, float& time,
                 KeyInterpolation& interpolation);
  std::string error_;
};

/// Parses JSON text; on a syntax error fills `error` and returns a discarded value.
json parse(std::string_view text, std::string& error);

}  // namespace fl::anim_json
