#pragma once
// Upright rectangles among a drawing's triangles, which the window backends draw as copies;
// private to the render module.
#include <optional>
#include <vector>

#include "engine/render/internal/exact_textures.h"
#include "engine/render/render_backend.h"

namespace fl::detail {

/// The corners of six indices b, b+1, b+2, b, b+2, b+3 when they make an upright rectangle of
/// one colour (corners in order (0,0) (1,0) (1,1) (0,1): edges 0-1 and 2-3 horizontal, 1-2
/// vertical); else null.
const Vertex* uprightQuad(const std::vector<Vertex>& v, const int* idx);

/// An upright quad as a copy: its pixels (origin at the bottom left), the texture coordinates
/// it shows and whether they run against the pixels.
struct QuadCopy {
  float x0, y0, x1, y1;               // x0 < x1, y0 < y1
  float u0, v0, u1, v1;               // u0 < u1, v0 < v1
  bool flipX = false, flipY = false;  // flipY: the bitmap's top row is drawn at the bottom
  Color color;
};
QuadCopy quadCopy(const Vertex* q);

/// The size in whole pixels of a drawing that is one upright quad showing all of its texture.
std::optional<PixelSize> wholeQuadSize(const std::vector<Vertex>& v,
                                       const std::vector<int>& indices);

/// The region of a `w` x `h` bitmap that texture coordinates u0..u1, v0..v1 show, when its edges
/// fall on whole texels, drawn `drawnW` x `drawnH` pixels (rounded to whole pixels).
std::optional<ExactTextures::Key> regionKey(const Bitmap& b, float u0, float v0, float u1, float v1,
                                            float drawnW, float drawnH);

}  // namespace fl::detail
