#include "engine/render/internal/resized_pixels.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace fl::detail {

namespace {
// The source pixels one new pixel covers along an axis, with the share of each.
struct Cover {
  int first = 0;
  std::vector<float> shares;
};

// Shrinking, pixel i of `out` covers [i * n / out, (i + 1) * n / out) of the `n` source pixels.
// Growing, it takes the two source pixels nearest its centre, each by its nearness (the edge
// pixels held past the edge), as a window's linear filtering does.
std::vector<Cover> covers(int n, int out) {
  std::vector<Cover> all(static_cast<size_t>(out));
  double step = double(n) / out;
  for (int i = 0; i < out; ++i) {
    Cover& c = all[static_cast<size_t>(i)];
    if (out > n) {
      double centre = (i + 0.5) * step - 0.5;
      int first = static_cast<int>(std::floor(centre));
      float f = static_cast<float>(centre - first);
      if (first < 0) {
        c.first = 0;
        c.shares = {1.0f};
      } else if (first >= n - 1) {
        c.first = n - 1;
        c.shares = {1.0f};
      } else {
        c.first = first;
        c.shares = {1.0f - f, f};
      }
      continue;
    }
    double a = i * step, b = std::min(double(n), (i + 1) * step);
    int first = static_cast<int>(std::floor(a));
    int last = std::min(n - 1, static_cast<int>(std::ceil(b)) - 1);
    c.first = first;
    for (int j = first; j <= last; ++j) {
      double overlap = std::min<double>(b, j + 1) - std::max<double>(a, j);
      c.shares.push_back(static_cast<float>(std::max(0.0, overlap) / step));
    }
  }
  return all;
}
}  // namespace

std::vector<uint8_t> resizedPixels(const std::vector<uint8_t>& src, int w, int h, int outW,
                                   int outH) {
  if (w <= 0 || h <= 0 || outW <= 0 || outH <= 0 || outW > kLargest || outH > kLargest ||
      src.size() != static_cast<size_t>(w) * h * 4)
    return {};
  std::vector<Cover> across = covers(w, outW), down = covers(h, outH);
  std::vector<uint8_t> out(static_cast<size_t>(outW) * outH * 4);
  // One new row at a time: the source rows it covers, each shrunk across (premultiplied), added
  // up by their shares, then the colour divided by the alpha again.
  std::vector<float> sum(static_cast<size_t>(outW) * 4);
  for (int y = 0; y < outH; ++y) {
    std::fill(sum.begin(), sum.end(), 0.0f);
    const Cover& cy = down[static_cast<size_t>(y)];
    for (size_t k = 0; k < cy.shares.size(); ++k) {
      const uint8_t* line = &src[static_cast<size_t>(cy.first + int(k)) * w * 4];
      for (int x = 0; x < outW; ++x) {
        const Cover& cx = across[static_cast<size_t>(x)];
        float r = 0, g = 0, b = 0, a = 0;
        const uint8_t* p = line + static_cast<size_t>(cx.first) * 4;
        for (float share : cx.shares) {
          float pa = p[3] * share;
          r += p[0] * pa;
          g += p[1] * pa;
          b += p[2] * pa;
          a += pa;
          p += 4;
        }
        float* s = &sum[static_cast<size_t>(x) * 4];
        float wy = cy.shares[k];
        s[0] += r * wy;
        s[1] += g * wy;
        s[2] += b * wy;
        s[3] += a * wy;
      }
    }
    uint8_t* o = &out[static_cast<size_t>(y) * outW * 4];
    for (int x = 0; x < outW; ++x, o += 4) {
      const float* s = &sum[static_cast<size_t>(x) * 4];
      auto byte = [](float v) {
        return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
      };
      if (s[3] <= 0.0f) {
        o[0] = o[1] = o[2] = o[3] = 0;
        continue;
      }
      for (int c = 0; c < 3; ++c) o[c] = byte(s[c] / s[3]);
      o[3] = byte(s[3]);
    }
  }
  return out;
}

std::vector<uint8_t> croppedPixels(const std::vector<uint8_t>& src, int w, int h, int x, int y,
                                   int cropW, int cropH) {
  if (w <= 0 || h <= 0 || cropW <= 0 || cropH <= 0 || x < 0 || y < 0 || x > w - cropW ||
      y > h - cropH || src.size() != static_cast<size_t>(w) * h * 4)
    return {};
  std::vector<uint8_t> out(static_cast<size_t>(cropW) * cropH * 4);
  for (int row = 0; row < cropH; ++row)
    std::copy_n(&src[(static_cast<size_t>(y + row) * w + x) * 4], static_cast<size_t>(cropW) * 4,
                &out[static_cast<size_t>(row) * cropW * 4]);
  return out;
}

}  // namespace fl::detail
