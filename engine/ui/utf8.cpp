/*
 * Decodes in one forward pass: the lead byte gives the sequence length and the smallest value
 * allowed for it, and the finished value is checked before it is stored. Each turn consumes at
 * least one byte, so the loop ends on any input.
 */
#include "engine/ui/utf8.h"

namespace fl::utf8 {

std::u32string decode(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    int extra;
    char32_t cp, min;
    if (b < 0x80) {
      out.push_back(b);
      ++i;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      extra = 1, cp = b & 0x1F, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2, cp = b & 0x0F, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3, cp = b & 0x07, min = 0x10000;
    } else {
      out.push_back(kReplacement);  // continuation byte or 0xF8..0xFF
      ++i;
      continue;
    }
    size_t j = i + 1;
    bool ok = true;
    for (int k = 0; k < extra; ++k, ++j) {
      if (j >= text.size() || (static_cast<unsigned char>(text[j]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      // For E2 82 AC, cp goes from 0x2 to 0x82 to 0x20AC.
      cp = (cp << 6) | (static_cast<unsigned char>(text[j]) & 0x3F);
    }
    // C0 80 decodes to 0, below its minimum of 0x80, and is replaced.
    if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(kReplacement);
      // The byte that broke a sequence is read again: E2 41 gives U+FFFD, then 'A'.
      i = j;  // past what was read of the bad sequence
      continue;
    }
    out.push_back(cp);
    i = j;
  }
  return out;
}

}  // namespace fl::utf8
