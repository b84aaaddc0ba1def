#pragma once
// Which decoded pictures a window keeps as textures of half their size; private to the render
// module. The window's texture cache decides by it at each upload, and the start-up prepass by
// the same rule, so that the pictures of the first frame are halved before the window opens.
#include <vector>

#include "engine/render/render_backend.h"

namespace fl::detail {

/// Halved when every edge drawn covers at least this many texels a pixel (at the threshold the
/// halved texture is drawn 1.14 times enlarged).
inline constexpr float kHalveAt = 1.75f;

/// Only decoded pictures (their pixels can be made again at full size), large ones, of even
/// sides (half of them maps texel edges onto texel edges).
bool halvable(const Bitmap& bitmap);

/// The fewest texels of a `w` x `h` texture that the triangles draw along one pixel: over every
/// triangle edge, texel length over pixel length (edges of no length on screen are skipped;
/// infinity when nothing is drawn).
float texelsPerPixel(const std::vector<Vertex>& v, const std::vector<int>& indices, int w, int h);

}  // namespace fl::detail
