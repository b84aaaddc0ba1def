/*
 * Reads typed fields out of parsed JSON and turns the first mismatch into one message with its
 * path. The checks return true or go through fail(), so callers can chain them with && and stop at
 * the first false. Optional fields count an absent key as success and leave the output alone,
 * which lets the caller's initial value serve as the default.
 */
#include "engine/anim/internal/json_reader.h"

#include <cmath>

#include "engine/core/json_text.h"

namespace fl::anim_json {

namespace {
const char* typeName(const json& v) {
  return v.type_name();
}

int hexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}
}  // namespace

bool Reader::fail(const std::string& where, const std::string& what) {
  // A later failure does not overwrite the stored message, so the report tells where reading first
  // went wrong.
  if (error_.empty()) error_ = where.empty() ? what : where + ": " + what;
  return false;
}

bool Reader::object(const json& value, const std::string& where) {
  if (value.is_object()) return true;
  return fail(where, std::string("expected an object, found ") + typeName(value));
}

bool Reader::array(const json& value, const std::string& where) {
  if (value.is_array()) return true;
  return fail(where, std::string("expected an array, found ") + typeName(value));
}

bool Reader::number(const json& obj, const char* key, const std::string& where, float& out) {
  auto it = obj.find(key);
  // find() also gives end() when obj is not an object, so a wrong type would pass as an absent
  // field; call object() on it first.
  if (it == obj.end()) return true;
  if (!it->is_number()) return fail(where + "." + key, "expected a number");
  float v = static_cast<float>(it->get<double>());
  // Tested after narrowing: 1e39 is a finite double but too large for a float.
  if (!std::isfinite(v)) return fail(where + "." + key, "expected a finite number");
  out = v;
  return true;
}

bool Reader::string(const json& obj, const char* key, const std::string& where, std::string& out,
                    bool nullIsEmpty) {
  auto it = obj.find(key);
  if (it == obj.end()) return true;
  if (nullIsEmpty && it->is_null()) {
    out.clear();
    return true;
  }
  if (!it->is_string()) return fail(where + "." + key, "expected a string");
  out = it->get<std::string>();
  return true;
}

bool Reader::boolean(const json& obj, const char* key, const std::string& where, bool& out) {
  auto it = obj.find(key);
  if (it == obj.end()) return true;
  if (!it->is_boolean()) return fail(where + "." + key, "expected true or false");
  out = it->get<bool>();
  return true;
}

bool Reader::name(const json& obj, const std::string& where, std::string& out) {
  auto it = obj.find("name");
  if (it == obj.end() || !it->is_string() || it->get<std::string>().empty())
    return fail(where + ".name", "expected a non-empty string");
  out = it->get<std::string>();
  return true;
}

bool Reader::color(const json& value, const std::string& where, Color& out) {
  if (value.is_string()) {
    const std::string s = value.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
      return fail(where, "expected \"#rrggbb\" or \"#rrggbbaa\"");
    float c[4] = {1, 1, 1, 1};
    // Each step reads two digits after the '#': seven characters give three channels and leave
    // alpha at 1, nine give four. "#ff8000" becomes 1, 128/255 (about 0.502), 0, 1.
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
      int hi = hexDigit(s[1 + i * 2]), lo = hexDigit(s[2 + i * 2]);
      if (hi < 0 || lo < 0) return fail(where, "bad hex digit in colour");
      c[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
  }
  if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < value.size(); ++i) {
      if (!value[i].is_number()) return fail(where, "colour components must be numbers");
      double v = value[i].get<double>();
      // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
      if (!(v >= 0 && v <= 1)) return fail(where, "colour components must be in [0, 1]");
      c[i] = static_cast<float>(v);
    }
    out = {c[0], c[1], c[2], c[3]};
    return true;
  }
  return fail(where, "expected a colour: \"#rrggbb[aa]\" or [r, g, b(, a)]");
}

bool Reader::keyTiming(const json& key, const std::string& where, float& time,
                       KeyInterpolation& interpolation) {
  // number() accepts an absent field, so the required time needs its own test.
  if (!key.contains("time")) return fail(where + ".time", "missing");
  if (!number(key, "time", where, time)) return false;
  if (time < 0) return fail(where + ".time", "must not be negative");
  // A key without "curve" keeps this value and moves linearly to the next key.
  std::string curve = "linear";
  if (!string(key, "curve", where, curve)) return false;
  if (curve == "linear") {
    interpolation = KeyInterpolation::Linear;
  } else if (curve == "stepped") {
    interpolation = KeyInterpolation::Stepped;
  } else {
    return fail(where + ".curve", "expected \"linear\" or \"stepped\", found \"" + curve + "\"");
  }
  return true;
}

json parse(std::string_view text, std::string& error) {
  return parseJson<json>(text, &error);
}

}  // namespace fl::anim_json
