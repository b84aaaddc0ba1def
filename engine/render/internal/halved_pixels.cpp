/*
 * Averages 2x2 blocks in integer arithmetic, reading two source rows for each row written.
 */
#include "engine/render/internal/halved_pixels.h"

#include <cstddef>

namespace fl::detail {

std::vector<uint8_t> halvedPixels(const std::vector<uint8_t>& src, int w, int h) {
  int ow = w / 2, oh = h / 2;
  std::vector<uint8_t> out(static_cast<size_t>(ow) * oh * 4);
  for (int y = 0; y < oh; ++y) {
    const uint8_t* r0 = &src[static_cast<size_t>(2 * y) * w * 4];
    const uint8_t* r1 = r0 + static_cast<size_t>(w) * 4;
    uint8_t* o = &out[static_cast<size_t>(y) * ow * 4];
    for (int x = 0; x < ow; ++x, r0 += 8, r1 += 8, o += 4) {
      unsigned a = r0[3] + r0[7] + r1[3] + r1[7];
      if (a == 4 * 255) {  // opaque: a plain average
        for (int c = 0; c < 3; ++c)
          o[c] = static_cast<uint8_t>((r0[c] + r0[4 + c] + r1[c] + r1[4 + c] + 2) / 4);
      } else if (a == 0) {
        // No colour carries weight here, and the weighted average below would divide by zero.
        o[0] = o[1] = o[2] = 0;
      } else {
        // One pixel of value 200 at alpha 255 beside three transparent ones gives (200 * 255 +
        // 127) / 255 = 200, not a darkened 50; the alpha becomes (255 + 2) / 4 = 64.
        for (int c = 0; c < 3; ++c)
          o[c] = static_cast<uint8_t>(
              (r0[c] * r0[3] + r0[4 + c] * r0[7] + r1[c] * r1[3] + r1[4 + c] * r1[7] + a / 2) / a);
      }
      o[3] = static_cast<uint8_t>((a + 2) / 4);
    }
  }
  return out;
}

}  // namespace fl::detail
