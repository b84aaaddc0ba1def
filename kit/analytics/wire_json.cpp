/*
 * Serializes a JSON value by a recursive walk that appends to one output string. Objects and
 * arrays call back into the walk, strings are decoded from UTF-8 and escaped again as UTF-16
 * units, and reals get their own formatting.
 */
#include "kit/analytics/wire_json.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace kit {
namespace {

using Json = nlohmann::ordered_json;

// Takes a single UTF-16 unit, at most 0xFFFF: six characters and the terminator fit the buffer.
void escapeUnit(std::string& out, uint32_t unit) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "\\u%04X", unit);
  out += buf;
}

// Decodes one UTF-8 sequence at s[i]; returns the code point (U+FFFD for a bad sequence) and
// moves i past it.
uint32_t nextCodePoint(const std::string& s, size_t& i) {
  // Needs i < s.size(). Each path moves i by at least one, which is what ends the loop in
  // writeString.
  unsigned char b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) return ++i, b;
  int extra = 0;
  uint32_t cp = 0;
  if (b >= 0xC2 && b <= 0xDF) {
    extra = 1, cp = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    extra = 2, cp = b & 0x0F;
  } else if (b >= 0xF0 && b <= 0xF4) {
    extra = 3, cp = b & 0x07;
  } else {
    return ++i, 0xFFFD;
  }
  // A cut-off or broken sequence skips only its first byte, so what follows survives: E4 followed
  // by "A" gives U+FFFD and then "A".
  if (i + extra >= s.size()) return ++i, 0xFFFD;
  for (int k = 1; k <= extra; ++k) {
    unsigned char c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return ++i, 0xFFFD;
    cp = (cp << 6) | (c & 0x3F);
  }
  // Smallest code point for each count of extra bytes, which catches overlong forms: E0 80 80
  // decodes to 0, below 0x800. Such a sequence is consumed whole and gives one U+FFFD.
  static const uint32_t minimum[] = {0, 0x80, 0x800, 0x10000};
  i += extra + 1;
  if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0xFFFD;
  return cp;
}

void writeString(std::string& out, const std::string& s) {
  out += '"';
  for (size_t i = 0; i < s.size();) {
    uint32_t cp = nextCodePoint(s, i);
    if (cp == '"' || cp == '\\') {
      out += '\\';
      out += static_cast<char>(cp);
    } else if (cp >= 32 && cp <= 126) {
      out += static_cast<char>(cp);
    } else if (cp > 0xFFFF) {
      // U+1F600 leaves 0xF600 here; its upper bits 0x3D give D83D and its lower ten bits 0x200
      // give DE00.
      cp -= 0x10000;
      escapeUnit(out, 0xD800 + (cp >> 10));
      escapeUnit(out, 0xDC00 + (cp & 0x3FF));
    } else {
      escapeUnit(out, cp);
    }
  }
  out += '"';
}

void writeReal(std::string& out, double v) {
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  std::string text(buf, r.ptr);
  // to_chars writes the shortest digits that read back as the same double, without a point for
  // whole values. The ".0" must go before an exponent: 3 becomes "3.0" and 1e+20 becomes
  // "1.0e+20".
  if (text.find('.') == std::string::npos) {
    auto e = text.find('e');
    text.insert(e == std::string::npos ? text.size() : e, ".0");
  }
  out += text;
}

void write(std::string& out, const Json& v) {
  switch (v.type()) {
    case Json::value_t::object: {
      out += '{';
      bool first = true;
      for (auto it = v.begin(); it != v.end(); ++it) {
        if (!first) out += ',';
        first = false;
        writeString(out, it.key());
        out += ':';
        write(out, it.value());
      }
      out += '}';
      break;
    }
    case Json::value_t::array: {
      out += '[';
      for (size_t i = 0; i < v.size(); ++i) {
        if (i) out += ',';
        write(out, v[i]);
      }
      out += ']';
      break;
    }
    case Json::value_t::string:
      writeString(out, v.get_ref<const std::string&>());
      break;
    case Json::value_t::number_float:
      writeReal(out, v.get<double>());
      break;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::boolean:
    case Json::value_t::null:
      out += v.dump();
      break;
    default:
      out += "null";  // binary and discarded values have no wire form
  }
}

}  // namespace

std::string toWireJson(const Json& value) {
  std::string out;
  write(out, value);
  return out;
}

}  // namespace kit
