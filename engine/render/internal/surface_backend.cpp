#include "engine/render/internal/surface_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/log.h"
#include "engine/core/startup_trace.h"
#include "engine/render/bitmap.h"
#include "engine/render/internal/exact_textures.h"
#include "engine/render/internal/sampled_pictures.h"
#include "engine/render/internal/sdl_backend.h"
#include "engine/render/internal/soft_raster.h"
#include "engine/render/internal/texture_shrink.h"
#include "engine/render/internal/upright_quad.h"

namespace fl::detail {

namespace {

// Exact-size regions kept as plain pixels for the rasteriser to copy.
ExactTextures::Maker pixelMaker() {
  ExactTextures::Maker m;
  m.make = [](std::vector<uint8_t>& pixels, int, int) -> void* {
    return new std::vector<uint8_t>(std::move(pixels));
  };
  m.destroy = [](void* made) { delete static_cast<std::vector<uint8_t>*>(made); };
  return m;
}

// `rows` RGBA rows of `width` pixels into a 32-bit surface whose bytes run B, G, R, A (or X).
void rgbaToBgra(const uint8_t* src, int srcPitch, uint8_t* dst, int dstPitch, int width, int rows) {
  for (int y = 0; y < rows; ++y) {
    const auto* s = reinterpret_cast<const uint32_t*>(src + static_cast<size_t>(y) * srcPitch);
    auto* d = reinterpret_cast<uint32_t*>(dst + static_cast<size_t>(y) * dstPitch);
    int x = 0;
#if defined(__SSE2__)
    // Four pixels at a time: green and alpha stay, red and blue trade places.
    const __m128i ga = _mm_set1_epi32(static_cast<int>(0xff00ff00u)), low = _mm_set1_epi32(0xff);
    for (; x + 4 <= width; x += 4) {
      __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
      __m128i rb = _mm_or_si128(_mm_slli_epi32(_mm_and_si128(p, low), 16),
                                _mm_and_si128(_mm_srli_epi32(p, 16), low));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_or_si128(_mm_and_si128(p, ga), rb));
    }
#endif
    for (; x < width; ++x) {
      uint32_t p = s[x];
      d[x] = (p & 0xff00ff00u) | ((p & 0xffu) << 16) | ((p >> 16) & 0xffu);
    }
  }
}

class SurfaceBackend : public RenderBackend {
 public:
  SurfaceBackend(SDL_Window* window, bool anyShape)
      : window_(window), anyShape_(anyShape), exact_(pixelMaker()) {
    // Turned and stretched pictures filtered as a GPU filters them.
    raster_.setLinear(true);
  }
  std::string name() const override { return "window (surface)"; }
  PixelSize size() const override { return {view_.w, view_.h}; }

  void begin(Color clear) override {
    SDL_Surface* s = SDL_GetWindowSurface(window_);  // made again after a resize
    if (!s) {
      if (!reported_) log::error(std::string("Renderer: no window surface: ") + SDL_GetError());
      reported_ = true;
    }
    int ow = s ? s->w : 0, oh = s ? s->h : 0;
    view_ = anyShape_ ? ViewportRect{0, 0, ow, oh} : portraitView(ow, oh);
    view_.w = std::max(view_.w, 1);
    view_.h = std::max(view_.h, 1);
    if (view_.w != raster_.width() || view_.h != raster_.height()) {
      raster_.resize(view_.w, view_.h);
      barsDrawn_ = false;
    }
    // The background as it shows over the black bars' colour, so it is written opaque; not
    // at all when the frame's first drawing is an opaque picture over all of it.
    clear_ = {clear.r * clear.a, clear.g * clear.a, clear.b * clear.a, 1};
    clearPending_ = true;
  }

  void drawTriangles(const std::vector<Vertex>& v, const std::vector<int>& indices,
                     const std::shared_ptr<const Bitmap>& t) override {
    startup_trace::Span trace("drawing calls");
    if (v.empty() || indices.empty()) return;
    if (!t) {
      cleared();
      raster_.draw(v, indices, Texels{});
      return;
    }
    if (t->width() <= 0 || t->height() <= 0) return;
    // Sampled only when some triangle needs it: a picture copied from its exact-size pixels
    // frame after frame does not keep its own.
    std::optional<SampledPictures::Sampled> sampled;
    auto sample = [&]() -> const SampledPictures::Sampled& {
      if (!sampled) sampled = sampled_.get(t, texelsPerPixel(v, indices, t->width(), t->height()));
      return *sampled;
    };
    pending_.clear();
    for (size_t i = 0; i < indices.size(); i += 6) {
      const Vertex* q = i + 6 <= indices.size() ? uprightQuad(v, &indices[i]) : nullptr;
      if (q) {
        flush(v, sample);
        if (copy(quadCopy(q), t, sample)) continue;
      }
      for (size_t k = i; k < std::min(i + 6, indices.size()); ++k) pending_.push_back(indices[k]);
    }
    flush(v, sample);
  }

  void end() override {
    startup_trace::Span trace("presenting");
    cleared();
    show();
    sampled_.endFrame();
    exact_.endFrame();
  }
  std::shared_ptr<Bitmap> readPixels() override { return nullptr; }

 private:
  // The frame's background, unless `covered`: the next drawing writes every pixel opaque.
  void cleared(bool covered = false) {
    if (!clearPending_) return;
    clearPending_ = false;
    if (!covered) raster_.clear(clear_);
  }
  bool coversAll(int x, int y, int w, int h, Color tint, bool opaque) const {
    return opaque && tint == Color{1, 1, 1, 1} && x <= 0 && y <= 0 && x + w >= view_.w &&
           y + h >= view_.h;
  }

  template <class Sample>
  void flush(const std::vector<Vertex>& v, Sample& sample) {
    if (pending_.empty()) return;
    cleared();
    raster_.draw(v, pending_, sample().texels);
    pending_.clear();
  }

  // An upright quad of `t` as a copy of texels, pixel for texel: from the picture itself when it
  // is drawn at its own size, else from pixels made at the size it is drawn at once there are
  // some. False when it is neither (it is sampled then).
  template <class Sample>
  bool copy(const QuadCopy& c, const std::shared_ptr<const Bitmap>& t, Sample& sample) {
    float w = c.x1 - c.x0, h = c.y1 - c.y0;
    float top = static_cast<float>(view_.h) - c.y1;  // rows counted from the top
    auto near = [](float a, float b) { return std::fabs(a - b) < 1e-2f; };
    float tx0 = c.u0 * t->width(), ty0 = c.v0 * t->height();
    float tw = (c.u1 - c.u0) * t->width(), th = (c.v1 - c.v0) * t->height();
    if (near(tw, w) && near(th, h) && near(tx0, std::round(tx0)) && near(ty0, std::round(ty0))) {
      const SampledPictures::Sampled& s = sample();
      if (s.halved) return false;
      int rx = static_cast<int>(std::lround(tx0)), ry = static_cast<int>(std::lround(ty0));
      int rw = static_cast<int>(std::lround(tw)), rh = static_cast<int>(std::lround(th));
      if (rx < 0 || ry < 0 || rw <= 0 || rh <= 0 || rx + rw > s.texels.width ||
          ry + rh > s.texels.height)
        return false;
      Texels region{s.texels.data + (static_cast<size_t>(ry) * s.texels.width + rx) * 4, rw, rh,
                    s.texels.width};
      // The pixels whose centres the quad covers, as the rasteriser's spans take them.
      int x = static_cast<int>(std::ceil(c.x0 - 0.5f)), y = static_cast<int>(std::ceil(top - 0.5f));
      cleared(coversAll(x, y, rw, rh, c.color, s.opaque));
      raster_.copy(region, x, y, c.color, s.opaque, c.flipX, c.flipY);
      return true;
    }
    if (!t->refillable()) return false;
    auto key = regionKey(*t, c.u0, c.v0, c.u1, c.v1, w, h);
    if (!key) return false;
    ExactTextures::Found found = exact_.find(t, *key);
    if (!found.made) return false;
    const auto& pixels = *static_cast<const std::vector<uint8_t>*>(found.made);
    int x = static_cast<int>(std::lround(c.x0)), y = static_cast<int>(std::lround(top));
    cleared(coversAll(x, y, key->drawnWidth, key->drawnHeight, c.color, found.opaque));
    raster_.copy({pixels.data(), key->drawnWidth, key->drawnHeight}, x, y, c.color, found.opaque,
                 c.flipX, c.flipY);
    return true;
  }

  // The frame into the window's surface (bars black around it), then shown.
  void show() {
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (!s) return;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
    int w = std::min(view_.w, s->w - view_.x), h = std::min(view_.h, s->h - view_.y);
    if (!barsDrawn_ || s->w != shownW_ || s->h != shownH_) {
      // Outside the drawing area nothing changes from frame to frame: black once a size.
      SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
      barsDrawn_ = true;
      shownW_ = s->w;
      shownH_ = s->h;
    }
    if (w > 0 && h > 0) {
      auto* dst = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(view_.y) * s->pitch +
                  static_cast<size_t>(view_.x) * s->format->BytesPerPixel;
      const uint8_t* src = raster_.data();
      int pitch = raster_.width() * 4;
      switch (s->format->format) {
        case SDL_PIXELFORMAT_ARGB8888:
        case SDL_PIXELFORMAT_RGB888:  // bytes B, G, R, then A or nothing
          rgbaToBgra(src, pitch, dst, s->pitch, w, h);
          break;
        case SDL_PIXELFORMAT_ABGR8888:
        case SDL_PIXELFORMAT_BGR888:  // bytes R, G, B, then A or nothing: ours
          for (int y = 0; y < h; ++y)
            std::memcpy(dst + static_cast<size_t>(y) * s->pitch,
                        src + static_cast<size_t>(y) * pitch, static_cast<size_t>(w) * 4);
          break;
        default:
          SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_RGBA32, src, pitch, s->format->format, dst,
                            s->pitch);
          break;
      }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    if (SDL_UpdateWindowSurface(window_) != 0 && !reported_) {
      reported_ = true;
      log::error(std::string("Renderer: cannot show the frame: ") + SDL_GetError());
    }
  }

  SDL_Window* window_;
  bool anyShape_;
  ViewportRect view_;
  SoftRaster raster_;
  SampledPictures sampled_;
  ExactTextures exact_;
  std::vector<int> pending_;
  Color clear_;
  bool clearPending_ = false;
  bool barsDrawn_ = false;
  int shownW_ = 0, shownH_ = 0;
  bool reported_ = false;
};

}  // namespace

std::unique_ptr<RenderBackend> makeSurfaceBackend(SDL_Window* window, bool anyShape) {
  return std::make_unique<SurfaceBackend>(window, anyShape);
}

}  // namespace fl::detail
