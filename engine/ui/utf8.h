#pragma once
// UTF-8 text to code points.
#include <string>
#include <string_view>

namespace fl::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

/// The code points of `text`. Malformed input (a stray continuation byte, a cut sequence, an
/// overlong form, a surrogate, a value above U+10FFFF) gives one U+FFFD per bad sequence.
std::u32string decode(std::string_view text);

}  // namespace fl::utf8
