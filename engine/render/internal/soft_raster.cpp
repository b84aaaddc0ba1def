#include "engine/render/internal/soft_raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/bitmap.h"

namespace fl::detail {

namespace {

constexpr float kFixed = 65536.0f;  // 16.16 fixed point

uint8_t toByte(float v) {
  return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

/// x / 255 for x in 0..65025, rounded.
inline uint32_t div255(uint32_t x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

/// Packs bytes in memory order R, G, B, A into one little-endian word.
inline uint32_t pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  return r | (g << 8) | (b << 16) | (a << 24);
}

/// `src` (straight alpha) over `dst`: colour by the source's alpha, alpha added.
inline uint32_t blend(uint32_t src, uint32_t dst) {
  uint32_t a = src >> 24;
  if (a == 255) return src;
  uint32_t ia = 255 - a;
  uint32_t r = div255((src & 0xff) * a + (dst & 0xff) * ia);
  uint32_t g = div255(((src >> 8) & 0xff) * a + ((dst >> 8) & 0xff) * ia);
  uint32_t b = div255(((src >> 16) & 0xff) * a + ((dst >> 16) & 0xff) * ia);
  uint32_t da = a + div255((dst >> 24) * ia);
  return pack(r, g, b, da);
}

/// A texel tinted by a colour (each channel multiplied).
inline uint32_t modulate(uint32_t t, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  return pack(div255((t & 0xff) * r), div255(((t >> 8) & 0xff) * g), div255(((t >> 16) & 0xff) * b),
              div255((t >> 24) * a));
}

}  // namespace

/// A corner in row-down pixels, its texture position in texels and its colour in 0..255.
struct SoftRaster::Corner {
  float x, y, u, v;
  float r, g, b, a;
};

void SoftRaster::resize(int width, int height) {
  width_ = std::clamp(width, 1, 16384);
  height_ = std::clamp(height, 1, 16384);
  pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0);
}

void SoftRaster::clear(Color c) {
  uint32_t v = pack(toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a));
  auto* p = reinterpret_cast<uint32_t*>(pixels_.data());
  std::fill(p, p + static_cast<size_t>(width_) * height_, v);
}

void SoftRaster::draw(const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                      const Bitmap* texture) {
  if (!texture) return draw(vertices, indices, Texels{});
  if (texture->width() <= 0 || texture->height() <= 0) return;
  draw(vertices, indices, Texels{texture->pixels().data(), texture->width(), texture->height()});
}

void SoftRaster::draw(const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                      const Texels& texture) {
  bool textured = texture.data != nullptr;
  if (textured && (texture.width <= 0 || texture.height <= 0)) return;
  float tw = textured ? static_cast<float>(texture.width) : 0;
  float th = textured ? static_cast<float>(texture.height) : 0;
  float h = static_cast<float>(height_);
  auto corner = [&](int i) {
    const Vertex& v = vertices[static_cast<size_t>(i)];
    return Corner{v.position.x,      h - v.position.y,  v.uv.x * tw,       v.uv.y * th,
                  v.color.r * 255.f, v.color.g * 255.f, v.color.b * 255.f, v.color.a * 255.f};
  };
  int n = static_cast<int>(vertices.size());
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    int a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
    triangle(corner(a), corner(b), corner(c), texture);
  }
}

namespace {

/// What a span writes: nearest texels (or none) tinted by a constant or stepped colour.
struct Span {
  uint32_t* dst;
  int count;
  int32_t u, v, du, dv;  // texels, 16.16
  int32_t c[4], dc[4];   // colour channels 0..255, 16.16
  const uint32_t* tex = nullptr;
  int tw = 0, th = 0, stride = 0;  // stride: texels from one row to the next
  bool linear = false;             // the four texels nearest mixed, not the one under the centre
};

/// Two packed texels mixed channel by channel, `f` (0..255) of the way from `p` to `q`.
inline uint32_t mix(uint32_t p, uint32_t q, uint32_t f) {
  uint32_t rb = ((p & 0x00ff00ffu) * (256 - f) + (q & 0x00ff00ffu) * f) >> 8;
  uint32_t ga = (((p >> 8) & 0x00ff00ffu) * (256 - f) + ((q >> 8) & 0x00ff00ffu) * f) >> 8;
  return (rb & 0x00ff00ffu) | ((ga & 0x00ff00ffu) << 8);
}

/// The texel at texture position (u, v) (16.16, texel centres at +0.5), filtered linearly
/// between the four nearest texels, the edges held.
inline uint32_t filtered(const Span& s, int32_t u, int32_t v) {
  int32_t x = u - 32768, y = v - 32768;
  uint32_t fx = static_cast<uint32_t>(x >> 8) & 0xffu, fy = static_cast<uint32_t>(y >> 8) & 0xffu;
  int x0 = x >> 16, y0 = y >> 16;
  int x1 = std::clamp(x0 + 1, 0, s.tw - 1), y1 = std::clamp(y0 + 1, 0, s.th - 1);
  x0 = std::clamp(x0, 0, s.tw - 1);
  y0 = std::clamp(y0, 0, s.th - 1);
  const uint32_t* top = s.tex + static_cast<size_t>(y0) * s.stride;
  const uint32_t* bottom = s.tex + static_cast<size_t>(y1) * s.stride;
  return mix(mix(top[x0], top[x1], fx), mix(bottom[x0], bottom[x1], fx), fy);
}

/// Writes `src` over `*dst` unless it is fully transparent.
inline void put(uint32_t src, uint32_t* dst) {
  uint32_t a = src >> 24;
  if (a == 255)
    *dst = src;
  else if (a != 0)
    *dst = blend(src, *dst);
}

/// Textured spans. Clamp: texture positions may leave the picture at the span's ends (only
/// by rounding, at edges), so they are clamped per pixel.
template <bool Tint, bool Clamp, bool Linear = false>
void texturedSpan(Span s, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  int maxU = s.tw - 1, maxV = s.th - 1;
  const uint32_t* tex = s.tex;
  int stride = s.stride;
  for (int i = 0; i < s.count; ++i) {
    uint32_t src;
    if constexpr (Linear) {
      src = filtered(s, s.u, s.v);
    } else {
      int tu = s.u >> 16, tv = s.v >> 16;
      if constexpr (Clamp) {
        tu = std::clamp(tu, 0, maxU);
        tv = std::clamp(tv, 0, maxV);
      }
      src = tex[tv * stride + tu];
    }
    s.u += s.du;
    s.v += s.dv;
    if constexpr (Tint) src = modulate(src, r, g, b, a);
    put(src, s.dst + i);
  }
}

void fillTextured(const Span& s) {
  uint32_t r = static_cast<uint32_t>(std::clamp(s.c[0] >> 16, 0, 255)),
           g = static_cast<uint32_t>(std::clamp(s.c[1] >> 16, 0, 255)),
           b = static_cast<uint32_t>(std::clamp(s.c[2] >> 16, 0, 255)),
           a = static_cast<uint32_t>(std::clamp(s.c[3] >> 16, 0, 255));
  bool tint = (r & g & b & a) != 255;
  // Both ends inside the picture: every texel between them is too.
  int64_t lastU = s.u + static_cast<int64_t>(s.du) * (s.count - 1);
  int64_t lastV = s.v + static_cast<int64_t>(s.dv) * (s.count - 1);
  int64_t maxU = (static_cast<int64_t>(s.tw) << 16) - 1,
          maxV = (static_cast<int64_t>(s.th) << 16) - 1;
  bool inside = s.u >= 0 && s.v >= 0 && s.u <= maxU && s.v <= maxV && lastU >= 0 && lastV >= 0 &&
                lastU <= maxU && lastV <= maxV;
  if (s.linear)
    tint ? texturedSpan<true, true, true>(s, r, g, b, a)
         : texturedSpan<false, true, true>(s, r, g, b, a);
  else if (inside)
    tint ? texturedSpan<true, false>(s, r, g, b, a) : texturedSpan<false, false>(s, r, g, b, a);
  else
    tint ? texturedSpan<true, true>(s, r, g, b, a) : texturedSpan<false, true>(s, r, g, b, a);
}

void fillFlat(const Span& s) {
  uint32_t src = pack(static_cast<uint32_t>(std::clamp(s.c[0] >> 16, 0, 255)),
                      static_cast<uint32_t>(std::clamp(s.c[1] >> 16, 0, 255)),
                      static_cast<uint32_t>(std::clamp(s.c[2] >> 16, 0, 255)),
                      static_cast<uint32_t>(std::clamp(s.c[3] >> 16, 0, 255)));
  uint32_t a = src >> 24;
  if (a == 255) {
    std::fill(s.dst, s.dst + s.count, src);
  } else if (a != 0) {
    for (int i = 0; i < s.count; ++i) s.dst[i] = blend(src, s.dst[i]);
  }
}

/// A colour stepped along the span (inside a triangle it stays between its corners' colours,
/// so only rounding at the ends can leave 0..255).
template <bool Textured, bool Clamp>
void steppedSpan(Span s) {
  int maxU = s.tw - 1, maxV = s.th - 1;
  auto channel = [](int32_t c) {
    if constexpr (Clamp) return static_cast<uint32_t>(std::clamp(c >> 16, 0, 255));
    return static_cast<uint32_t>(c >> 16);
  };
  for (int i = 0; i < s.count; ++i) {
    uint32_t r = channel(s.c[0]), g = channel(s.c[1]), b = channel(s.c[2]), a = channel(s.c[3]);
    for (int k = 0; k < 4; ++k) s.c[k] += s.dc[k];
    uint32_t src;
    if constexpr (Textured) {
      int tu = std::clamp(s.u >> 16, 0, maxU), tv = std::clamp(s.v >> 16, 0, maxV);
      uint32_t texel = s.linear ? filtered(s, s.u, s.v) : s.tex[tv * s.stride + tu];
      s.u += s.du;
      s.v += s.dv;
      src = modulate(texel, r, g, b, a);
    } else {
      src = pack(r, g, b, a);
    }
    put(src, s.dst + i);
  }
}

template <bool Textured>
void fillStepped(const Span& s) {
  bool same = true, inRange = true;
  for (int k = 0; k < 4; ++k) {
    int64_t first = s.c[k], last = first + static_cast<int64_t>(s.dc[k]) * (s.count - 1);
    same = same && (first >> 16) == (last >> 16);
    inRange = inRange && first >= 0 && last >= 0 && first < (256 << 16) && last < (256 << 16);
  }
  if (same) {  // the colour rounds to one value over the whole span
    if constexpr (Textured)
      fillTextured(s);
    else
      fillFlat(s);
  } else if (inRange) {
    steppedSpan<Textured, false>(s);
  } else {
    steppedSpan<Textured, true>(s);
  }
}

}  // namespace

void SoftRaster::triangle(const Corner& a, const Corner& b, const Corner& c, const Texels& texels) {
  const bool texture = texels.data != nullptr;
  // Gradients of every attribute over the screen: A(x, y) = base + ddx * x + ddy * y.
  float det = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
  if (!(std::fabs(det) > 1e-8f)) return;
  float inv = 1.0f / det;
  struct Plane {
    float base, dx, dy;
  };
  auto plane = [&](float fa, float fb, float fc) {
    float dx = ((fb - fa) * (c.y - a.y) - (fc - fa) * (b.y - a.y)) * inv;
    float dy = ((fc - fa) * (b.x - a.x) - (fb - fa) * (c.x - a.x)) * inv;
    return Plane{fa - dx * a.x - dy * a.y, dx, dy};
  };
  const float ca[4] = {a.r, a.g, a.b, a.a}, cb[4] = {b.r, b.g, b.b, b.a},
              cc[4] = {c.r, c.g, c.b, c.a};
  bool stepped = false;
  for (int k = 0; k < 4; ++k)
    if (ca[k] != cb[k] || ca[k] != cc[k]) stepped = true;
  if (!stepped && !(a.a >= 0.5f)) return;  // fully transparent
  Plane col[4];
  if (stepped)
    for (int k = 0; k < 4; ++k) col[k] = plane(ca[k], cb[k], cc[k]);
  else
    for (int k = 0; k < 4; ++k) col[k] = {ca[k], 0, 0};
  Plane pu{}, pv{};
  if (texture) {
    pu = plane(a.u, b.u, c.u);
    pv = plane(a.v, b.v, c.v);
  }

  // Corners by row: top, middle, bottom; each edge as x = x0 + (y - y0) * slope.
  const Corner* p[3] = {&a, &b, &c};
  std::sort(p, p + 3, [](const Corner* l, const Corner* r) {
    return l->y < r->y || (l->y == r->y && l->x < r->x);
  });
  const Corner &t = *p[0], &m = *p[1], &o = *p[2];
  int y0 = std::max(0, static_cast<int>(std::ceil(t.y - 0.5f)));
  int y1 = std::min(height_, static_cast<int>(std::ceil(o.y - 0.5f)));
  if (y0 >= y1) return;
  float sLong = (o.x - t.x) / (o.y - t.y);
  float sTop = m.y > t.y ? (m.x - t.x) / (m.y - t.y) : 0;
  float sBottom = o.y > m.y ? (o.x - m.x) / (o.y - m.y) : 0;

  Span s;
  s.du = static_cast<int32_t>(pu.dx * kFixed);
  s.dv = static_cast<int32_t>(pv.dx * kFixed);
  for (int k = 0; k < 4; ++k) s.dc[k] = static_cast<int32_t>(col[k].dx * kFixed);
  if (texture) {
    s.tex = reinterpret_cast<const uint32_t*>(texels.data);
    s.tw = texels.width;
    s.th = texels.height;
    s.stride = texels.rowLength();
    s.linear = linear_;
  }
  auto* rows = reinterpret_cast<uint32_t*>(pixels_.data());
  for (int y = y0; y < y1; ++y) {
    float yc = static_cast<float>(y) + 0.5f;
    float xl = t.x + (yc - t.y) * sLong;
    float xr = yc < m.y ? t.x + (yc - t.y) * sTop : m.x + (yc - m.y) * sBottom;
    if (xl > xr) std::swap(xl, xr);
    int x0 = std::max(0, static_cast<int>(std::ceil(xl - 0.5f)));
    int x1 = std::min(width_, static_cast<int>(std::ceil(xr - 0.5f)));
    if (x0 >= x1) continue;
    float xc = static_cast<float>(x0) + 0.5f;
    s.dst = rows + static_cast<size_t>(y) * width_ + x0;
    s.count = x1 - x0;
    for (int k = 0; k < 4; ++k)
      s.c[k] =
          static_cast<int32_t>((col[k].base + col[k].dx * xc + col[k].dy * yc + 0.5f) * kFixed);
    if (texture) {
      s.u = static_cast<int32_t>((pu.base + pu.dx * xc + pu.dy * yc) * kFixed);
      s.v = static_cast<int32_t>((pv.base + pv.dx * xc + pv.dy * yc) * kFixed);
      if (stepped)
        fillStepped<true>(s);
      else
        fillTextured(s);
    } else if (stepped) {
      fillStepped<false>(s);
    } else {
      fillFlat(s);
    }
  }
}

void SoftRaster::copy(const Texels& t, int x, int y, Color tint, bool opaque, bool flipX,
                      bool flipY) {
  if (!t.data || t.width <= 0 || t.height <= 0) return;
  uint32_t r = toByte(tint.r), g = toByte(tint.g), b = toByte(tint.b), a = toByte(tint.a);
  if (a == 0) return;
  bool tinted = (r & g & b & a) != 255;
  // The part of the drawing area it covers.
  int x0 = std::max(x, 0), x1 = std::min(x + t.width, width_);
  int y0 = std::max(y, 0), y1 = std::min(y + t.height, height_);
  if (x0 >= x1 || y0 >= y1) return;
  const auto* tex = reinterpret_cast<const uint32_t*>(t.data);
  auto* rows = reinterpret_cast<uint32_t*>(pixels_.data());
  int count = x1 - x0;
  for (int py = y0; py < y1; ++py) {
    int ty = flipY ? t.height - 1 - (py - y) : py - y;
    const uint32_t* src = tex + static_cast<size_t>(ty) * t.rowLength();
    uint32_t* dst = rows + static_cast<size_t>(py) * width_ + x0;
    if (!flipX && !tinted && opaque) {  // a plain copy of the row
      std::memcpy(dst, src + (x0 - x), static_cast<size_t>(count) * 4);
      continue;
    }
    for (int i = 0; i < count; ++i) {
      int tx = x0 - x + i;
      uint32_t texel = src[flipX ? t.width - 1 - tx : tx];
      put(tinted ? modulate(texel, r, g, b, a) : texel, dst + i);
    }
  }
}

}  // namespace fl::detail
