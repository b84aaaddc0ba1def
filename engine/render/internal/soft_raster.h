#pragma once
// SoftRaster: the offscreen drawing area in memory (RGBA bytes, rows top to bottom) and a
// triangle rasteriser over it: spans between the edges at each row's pixel centres, texture
// coordinates and colours stepped in fixed point along each span, nearest texels, straight-alpha
// blending. Private to the render module.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/render_backend.h"

namespace fl::detail {

class SoftRaster {
 public:
  /// Resizes (contents undefined afterwards); sizes are clamped to 1..16384.
  void resize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  /// Fills every pixel with `c` (no blending).
  void clear(Color c);
  /// Triangles over what is there; vertex positions have their origin at the bottom left.
  void draw(const std::vector<Vertex>& vertices, const std::vector<int>& indices,
            const Bitmap* texture);
  /// width * height * 4 bytes, row 0 at the top.
  const std::vector<uint8_t>& pixels() const { return pixels_; }

 private:
  struct Corner;
  void triangle(const Corner& a, const Corner& b, const Corner& c, const Bitmap* texture);
  int width_ = 0, height_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace fl::detail
