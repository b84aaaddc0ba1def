#pragma once
// Reads pixels of a rendered frame in screen coordinates (origin at the bottom left).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>

#include "engine/render/bitmap.h"

namespace fl {
inline std::ostream& operator<<(std::ostream& os, const Color& c) {
  return os << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
}  // namespace fl

namespace fl::test {

/// The pixel at screen position (x, y), y counted from the bottom.
inline Color at(const Bitmap& frame, int x, int y) {
  return frame.pixel(x, frame.height() - 1 - y);
}

/// Colours equal within `tolerance` per channel (alpha ignored: frames are opaque).
inline ::testing::AssertionResult near(Color got, Color want, float tolerance = 0.02f) {
  if (std::fabs(got.r - want.r) <= tolerance && std::fabs(got.g - want.g) <= tolerance &&
      std::fabs(got.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << "got " << ::testing::PrintToString(got) << ", want " << ::testing::PrintToString(want);
}

}  // namespace fl::test
