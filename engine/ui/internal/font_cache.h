#pragma once
// Fonts and rendered glyphs, cached by font file, pixel size and code point (SDL2_ttf inside).
#include <memory>
#include <string>

namespace fl {
class Bitmap;
}

namespace fl::detail {

struct Glyph {
  /// White pixels with coverage in alpha, laid out like a one-letter line (top at the line's
  /// top); null for blank glyphs.
  std::shared_ptr<const Bitmap> bitmap;
  int advance = 0;  ///< pixels to the next glyph
};

struct FontMetrics {
  int height = 0;  ///< pixels from the line's top to its bottom
  int ascent = 0;
};

class FontCache {
 public:
  static FontCache& instance();
  /// Metrics of the font at that pixel size; false (logged once a file) when it cannot open.
  bool metrics(const std::string& file, int pixelSize, FontMetrics& out);
  /// The glyph, rendered on first use; null when the font cannot open.
  const Glyph* glyph(const std::string& file, int pixelSize, char32_t codePoint);

 private:
  FontCache();
  ~FontCache();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace fl::detail
