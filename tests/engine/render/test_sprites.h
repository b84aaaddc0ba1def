#pragma once
// Sprites made in code for tests: solid or two-coloured PNG bytes, and the plain colours they
// are painted in.
#include <memory>
#include <string>

#include "engine/render/bitmap.h"
#include "engine/render/png.h"

namespace fl::test {

inline constexpr Color kBack{0, 0, 0, 1}, kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1}, kGreen{0, 1, 0, 1},
    kWhite{1, 1, 1, 1};

/// A w x h bitmap of one colour.
inline std::shared_ptr<Bitmap> solid(int w, int h, Color c) {
  auto b = std::make_shared<Bitmap>(w, h);
  b->fill(c);
  return b;
}

/// PNG bytes of a w x h image, left half `left`, right half `right`.
inline std::string halvesPng(int w, int h, Color left, Color right) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) b.setPixel(x, y, x < w / 2 ? left : right);
  return png::encode(b);
}

}  // namespace fl::test
