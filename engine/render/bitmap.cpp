/*
 * Stores four bytes per pixel, row by row, and can free them when a refill function is there to
 * make them again. A half-size copy can be parked with keepHalved and collected once through
 * takeHalved, provided the version has not moved on. Ids come from an atomic counter, so
 * constructing bitmaps on several threads gives distinct ones.
 */
#include "engine/render/bitmap.h"

#include <algorithm>
#include <atomic>

#include "engine/core/log.h"

namespace fl {

namespace {
std::atomic<uint64_t> g_nextId{1};

uint8_t toByte(float v) {
  // Adding 0.5 rounds instead of truncating: 0.5 becomes 127.5, then 128.
  return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

Bitmap::Bitmap(int width, int height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * height_ * 4, 0),
      id_(g_nextId++) {}

Bitmap::Bitmap(int width, int height, std::vector<uint8_t> pixels)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), id_(g_nextId++) {
  size_t bytes = static_cast<size_t>(width_) * height_ * 4;
  // A buffer of the wrong size is ignored and the bitmap starts transparent.
  if (pixels.size() == bytes)
    pixels_ = std::move(pixels);
  else
    pixels_.assign(bytes, 0);
}

void Bitmap::releasePixels() const {
  if (!refill_ || released_) return;
  // Swapping with an empty vector gives up the memory, which clear() would keep.
  std::vector<uint8_t>().swap(pixels_);
  released_ = true;
}

void Bitmap::keepHalved(std::vector<uint8_t> half) const {
  size_t bytes = static_cast<size_t>(width_ / 2) * (height_ / 2) * 4;
  if (half.size() != bytes) half.clear();  // not half of this bitmap: nothing kept
  halved_ = std::move(half);
  halvedVersion_ = version_;
}

std::vector<uint8_t> Bitmap::takeHalved() const {
  std::vector<uint8_t> out;
  out.swap(halved_);
  // The stored copy is gone either way; a stale one is returned as empty.
  if (halvedVersion_ != version_) out.clear();
  return out;
}

void Bitmap::refill() const {
  released_ = false;
  size_t bytes = static_cast<size_t>(width_) * height_ * 4;
  std::vector<uint8_t> out;
  if (!refill_(out) || out.size() != bytes) {
    log::error("Bitmap: released pixels could not be made again; drawn transparent");
    out.assign(bytes, 0);
  }
  pixels_ = std::move(out);
}

Color Bitmap::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  // At width 10, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
  const uint8_t* p = &pixels()[(static_cast<size_t>(y) * width_ + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Bitmap::setPixel(int x, int y, Color c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &mutablePixels()[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = toByte(c.r);
  p[1] = toByte(c.g);
  p[2] = toByte(c.b);
  p[3] = toByte(c.a);
}

void Bitmap::fill(Color c) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) setPixel(x, y, c);
  touch();
}

}  // namespace fl
