#pragma once
// Bitmap: RGBA pixels (8 bits a channel, straight alpha) with an identity that backends use to
// cache their textures. Rows run top to bottom, as in image files.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/math.h"

namespace fl {

class Bitmap {
 public:
  /// A transparent bitmap; sizes below zero are taken as zero.
  Bitmap(int width, int height);
  /// A bitmap holding `pixels` (width * height * 4 bytes; any other size gives a transparent
  /// bitmap), without copying them.
  Bitmap(int width, int height, std::vector<uint8_t> pixels);
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  /// width * height * 4 bytes, row 0 at the top (made again first when they were released).
  const std::vector<uint8_t>& pixels() const {
    if (released_) refill();
    return pixels_;
  }
  /// Writable pixels; call touch() after changing them so that textures are refreshed. The
  /// bitmap no longer releases its pixels (they may differ from what its refill makes).
  std::vector<uint8_t>& mutablePixels() {
    if (released_) refill();
    if (refill_) refill_ = nullptr;
    return pixels_;
  }
  void touch() { ++version_; }

  /// Makes this bitmap's pixels again into `out` (width * height * 4 bytes); false when it
  /// cannot. A decoded picture decodes its file bytes again.
  using Refill = std::function<bool(std::vector<uint8_t>& out)>;
  /// Lets releasePixels() drop the pixels of a bitmap that can be made again this way.
  void setRefill(Refill refill) { refill_ = std::move(refill); }
  /// Frees the pixels when they can be made again (a window keeps them as a texture only);
  /// the next pixels() call makes them again. Without a refill it keeps them.
  void releasePixels() const;
  /// Whether the pixels can be made again (see setRefill).
  bool refillable() const { return bool(refill_); }
  /// A copy of the refill, to make the pixels elsewhere (on another thread) without touching
  /// this bitmap; empty when there is none.
  Refill refillFunction() const { return refill_; }
  /// Whether the pixels are held in memory now.
  bool holdsPixels() const { return !released_; }

  /// Keeps pixels of half this bitmap's size made ahead of its first texture upload (a window
  /// draws large pictures shown well under their size from such a texture), for this version.
  void keepHalved(std::vector<uint8_t> half) const;
  /// The kept half-size pixels, handed over once; empty when none were kept for this version.
  std::vector<uint8_t> takeHalved() const;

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
  void refill() const;
  int width_, height_;
  mutable std::vector<uint8_t> pixels_;
  Refill refill_;
  mutable bool released_ = false;
  mutable std::vector<uint8_t> halved_;
  mutable uint32_t halvedVersion_ = 0;
  uint64_t id_;
  uint32_t version_ = 0;
};

}  // namespace fl
