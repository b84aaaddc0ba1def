#pragma once
// Pictures made smaller to the size a window draws them at, for textures drawn texel for pixel;
// private to the render module.
#include <cstdint>
#include <vector>

namespace fl::detail {

/// RGBA pixels (straight alpha) of a `w` x `h` picture shrunk to `outW` x `outH` (each no larger
/// than the picture's side): every new pixel the average of the area of the picture it covers,
/// source pixels weighted by how much of them it covers and colours by their alpha (transparent
/// pixels lend no colour). Empty when a size is not positive or larger than the picture.
std::vector<uint8_t> resizedPixels(const std::vector<uint8_t>& src, int w, int h, int outW,
                                   int outH);

}  // namespace fl::detail
