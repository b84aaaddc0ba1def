#pragma once
// Bitmap: RGBA pixels (8 bits a channel, straight alpha) with an identity that backends use to
// cache their textures. Rows run top to bottom, as in image files.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace fl {

class Bitmap {
 public:
  /// A transparent bitmap; sizes below zero are taken as zero.
  Bitmap(int width, int height);
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  /// width * height * 4 bytes, row 0 at the top.
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  /// Writable pixels; call touch() after changing them so that textures are refreshed.
  std::vector<uint8_t>& mutablePixels() { return pixels_; }
  void touch() { ++version_; }

  /// The pixel at (x, y), y counted from the top; transparent black outside the bitmap.
  Color pixel(int x, int y) const;
  void setPixel(int x, int y, Color c);
  /// Fills the whole bitmap with one colour.
  void fill(Color c);

  /// Unique for the process lifetime; never reused.
  uint64_t id() const { return id_; }
  /// Grows whenever touch() is called.
  uint32_t version() const { return version_; }

 private:
  int width_, height_;
  std::vector<uint8_t> pixels_;
  uint64_t id_;
  uint32_t version_ = 0;
};

}  // namespace fl
