#pragma once
// Numbers read from text that came from outside (configuration, host answers, names, stored
// lists, the command line). The whole text must be the number: no spaces, no '+', nothing after
// it, and the value must fit the type. Callers that accept spaces or a '+' trim them first.
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace fl {

/// The whole decimal number `text` spells ("-12", "0", "40"), or nullopt for "", "1.5", " 3",
/// "3x", "+3" and anything that does not fit `T` (an unsigned `T` takes no '-').
template <class T = int>
std::optional<T> parseWhole(std::string_view text) {
  static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>);
  T out{};
  const char* end = text.data() + text.size();
  auto r = std::from_chars(text.data(), end, out);
  if (text.empty() || r.ec != std::errc() || r.ptr != end) return std::nullopt;
  return out;
}

/// The decimal number `text` spells ("1.5", "-2", "3e2"), or nullopt as for parseWhole (no
/// "inf"/"nan" either).
template <class T = float>
std::optional<T> parseDecimal(std::string_view text) {
  static_assert(std::is_floating_point_v<T>);
  T out{};
#ifdef __EMSCRIPTEN__
  // The web build's C++ library has no floating-point from_chars: strtod reads the same decimal
  // forms once what it reads beyond them (spaces, '+', hex, "inf") is refused first.
  if (text.empty() || !(text[0] == '-' || text[0] == '.' || (text[0] >= '0' && text[0] <= '9')) ||
      text.find_first_of("xXpP") != std::string_view::npos)
    return std::nullopt;
  const std::string copy(text);
  char* stop = nullptr;
  errno = 0;
  out = static_cast<T>(std::strtod(copy.c_str(), &stop));
  if (errno == ERANGE || stop != copy.c_str() + copy.size()) return std::nullopt;
#else
  const char* end = text.data() + text.size();
  auto r = std::from_chars(text.data(), end, out, std::chars_format::general);
  if (text.empty() || r.ec != std::errc() || r.ptr != end) return std::nullopt;
#endif
  if (out != out || out - out != 0) return std::nullopt;  // nan, inf
  return out;
}

}  // namespace fl
