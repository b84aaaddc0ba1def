#pragma once
// Pictures made to the size a window draws them at, for textures drawn texel for pixel;
// private to the render module.
#include <cstdint>
#include <vector>

namespace fl::detail {

/// The largest side made.
constexpr int kLargest = 8192;

/// RGBA pixels (straight alpha) of a `w` x `h` picture made `outW` x `outH`, each axis on its own.
/// Along an axis that shrinks, every new pixel is the average of the area of the picture it
/// covers, source pixels weighted by how much of them it covers; along one that grows, it mixes
/// the two source pixels nearest its centre (linear filtering). Colours are weighted by their
/// alpha (transparent pixels lend no colour). Empty when a size is not positive or too large.
std::vector<uint8_t> resizedPixels(const std::vector<uint8_t>& src, int w, int h, int outW,
                                   int outH);

/// The `cropW` x `cropH` pixels at (x, y) (from the top left) of a `w` x `h` picture; empty when
/// that area is not wholly inside it.
std::vector<uint8_t> croppedPixels(const std::vector<uint8_t>& src, int w, int h, int x, int y,
                                   int cropW, int cropH);

}  // namespace fl::detail
