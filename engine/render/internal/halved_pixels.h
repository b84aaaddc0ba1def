#pragma once
// Pictures at half their size, for textures drawn well under their size; private to the render
// module.
#include <cstdint>
#include <vector>

namespace fl::detail {

/// RGBA pixels (straight alpha) of a `w` x `h` picture at half its size: each pixel the average
/// of a 2x2 block, the colours weighted by their alpha (so transparent pixels lend no colour to
/// the edge of a shape). Both sides must be even.
std::vector<uint8_t> halvedPixels(const std::vector<uint8_t>& src, int w, int h);

}  // namespace fl::detail
