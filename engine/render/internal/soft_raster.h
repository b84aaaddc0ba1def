#pragma once
// SoftRaster: the offscreen drawing area in memory (RGBA bytes, rows top to bottom) and a
// triangle rasteriser over it: spans between the edges at each row's pixel centres, texture
// coordinates and colours stepped in fixed point along each span, nearest texels (or linearly
// filtered ones), straight-alpha blending. Private to the render module.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/render_backend.h"

namespace fl::detail {

/// Texels a triangle samples or a copy reads: RGBA bytes, rows top to bottom, `pitch` texels
/// from one row to the next (0: `width`); `data` null for plain colour.
struct Texels {
  const uint8_t* data = nullptr;
  int width = 0, height = 0;
  int pitch = 0;
  int rowLength() const { return pitch > 0 ? pitch : width; }
};

class SoftRaster {
 public:
  /// Resizes (contents undefined afterwards); sizes are clamped to 1..16384.
  void resize(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }
  /// Whether triangles filter their texels linearly (the four nearest mixed, as a GPU does)
  /// instead of taking the one under each pixel's centre; copies never filter. Off at first.
  void setLinear(bool linear) { linear_ = linear; }
  /// Fills every pixel with `c` (no blending).
  void clear(Color c);
  /// Triangles over what is there; vertex positions have their origin at the bottom left.
  void draw(const std::vector<Vertex>& vertices, const std::vector<int>& indices,
            const Bitmap* texture);
  /// The same from texels held elsewhere (texture coordinates 0..1 over them).
  void draw(const std::vector<Vertex>& vertices, const std::vector<int>& indices,
            const Texels& texture);
  /// Copies all of `texels` texel for pixel with its top left corner at (x, y) (rows counted
  /// from the top), mirrored along x and/or y when asked, tinted by `tint` and blended over what
  /// is there; clipped to the drawing area. `opaque`: every texel is fully opaque (an untinted
  /// opaque copy is then a plain copy of rows).
  void copy(const Texels& texels, int x, int y, Color tint, bool opaque, bool flipX, bool flipY);
  /// Writable pixels (width * height * 4 bytes, row 0 at the top).
  uint8_t* data() { return pixels_.data(); }
  /// width * height * 4 bytes, row 0 at the top.
  const std::vector<uint8_t>& pixels() const { return pixels_; }

 private:
  struct Corner;
  void triangle(const Corner& a, const Corner& b, const Corner& c, const Texels& texture);
  int width_ = 0, height_ = 0;
  bool linear_ = false;
  std::vector<uint8_t> pixels_;
};

}  // namespace fl::detail
