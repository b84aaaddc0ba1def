#include "engine/render/internal/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <optional>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/startup_trace.h"
#include "engine/render/bitmap.h"
#include "engine/render/internal/exact_textures.h"
#include "engine/render/internal/halved_pixels.h"
#include "engine/render/internal/resized_pixels.h"
#include "engine/render/internal/texture_shrink.h"
#include "engine/render/internal/upright_quad.h"

namespace fl::detail {

namespace {

SDL_Color toSdl(Color c) {
  auto b = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// Textures by bitmap identity, refreshed when the bitmap's version moves, dropped when the
// bitmap is gone. A large decoded picture drawn at well under its size (a phone-sized window
// shows the full-size design at about half scale) is kept as a texture of half its size: a
// quarter of the memory and of the texels to read, and no coarser than the window shows it
// (without mipmaps, a picture drawn at half size skips texels; the halved one averages them).
// Drawn larger later, it is made again at full size.
//
// A decoded picture drawn whole, upright and smaller than itself at the same size frame after
// frame (a background, a panel) gets a texture of exactly that size, made on a worker thread
// from the picture's file bytes (its area averaged) and sampled texel for pixel: the window
// reads one texel a pixel instead of filtering four. Drawn at another size it goes back to the
// texture above.
class TextureCache {
 public:
  /// Frames that draw it at one size (however often each draws it) before a texture of that size
  /// is made: a picture drawn several times in one frame (a row of slots) waits as long as one.
  static constexpr int kSteadyDraws = 3;
  struct Texture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;  // the texture's own size (the bitmap's, or half of it)
    bool exact = false;         // made at the size it is drawn at: drawn texel for pixel
    bool opaque = false;        // (exact ones) every texel fully opaque
  };
  explicit TextureCache(SDL_Renderer* r) : renderer_(r) {}
  ~TextureCache() { clear(); }
  void clear() {
    for (auto& [id, e] : entries_) SDL_DestroyTexture(e.texture);
    entries_.clear();
  }
  /// `texelsPerPixel`: the fewest texels of the bitmap drawn along a pixel of the window.
  /// `whole`: the size in pixels the bitmap is drawn at when one upright quad shows all of it.
  Texture get(const std::shared_ptr<const Bitmap>& bitmap, float texelsPerPixel,
              std::optional<PixelSize> whole) {
    auto& e = entries_[bitmap->id()];
    adoptResized(e, *bitmap);
    if (e.exact) {
      if (whole && *whole == PixelSize{e.width, e.height} && e.version == bitmap->version())
        return {e.texture, e.width, e.height, true, e.opaque};
      SDL_DestroyTexture(e.texture);  // drawn otherwise: back to the usual texture
      e.texture = nullptr;
      e.exact = false;
    }
    watchSize(e, *bitmap, whole);
    int wanted = halvable(*bitmap) && texelsPerPixel >= kHalveAt ? 2 : 1;
    if (e.texture && e.shrink <= wanted) {
      if (e.version == bitmap->version()) return {e.texture, e.width, e.height};
    } else if (e.texture) {  // drawn larger than its texture shows well: made again
      SDL_DestroyTexture(e.texture);
      e.texture = nullptr;
    }
    if (!e.texture) {
      e.shrink = wanted;
      e.width = bitmap->width() / e.shrink;
      e.height = bitmap->height() / e.shrink;
      e.texture = create(e.width, e.height, SDL_ScaleModeLinear);
      if (!e.texture) {
        entries_.erase(bitmap->id());
        return {};
      }
    }
    startup_trace::Span trace("texture uploads");
    // Halved pixels made ahead (by the start-up prepass, on its threads) are used once.
    std::vector<uint8_t> half = bitmap->takeHalved();
    if (e.shrink == 2) {
      if (half.empty()) half = halvedPixels(bitmap->pixels(), bitmap->width(), bitmap->height());
      SDL_UpdateTexture(e.texture, nullptr, half.data(), e.width * 4);
    } else {
      SDL_UpdateTexture(e.texture, nullptr, bitmap->pixels().data(), e.width * 4);
    }
    // The texture is the copy the window draws; a decoded picture frees its pixels (they are
    // made again from its file bytes if a screenshot, a cut or a larger texture needs them).
    bitmap->releasePixels();
    e.version = bitmap->version();
    e.owner = bitmap;
    return {e.texture, e.width, e.height};
  }
  void dropUnused() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
      if (it->second.owner.expired()) {
        SDL_DestroyTexture(it->second.texture);
        // A resizing still running finishes on its own; its result is dropped then.
        abandoned_.add(std::move(it->second.resizing));
        it = entries_.erase(it);
      } else {
        ++it;
      }
    }
    abandoned_.sweep();
  }

 private:
  using Resizing = PixelJob;
  struct Entry {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0, shrink = 1;
    bool exact = false, opaque = false;
    uint32_t version = 0;
    std::weak_ptr<const Bitmap> owner;
    PixelSize seen;  // the size it was last drawn whole at, in how many frames in a row
    int seenDraws = 0;
    uint64_t seenFrame = 0;  // the frame that last counted (frames count from 1)
    Resizing resizing;       // pixels at `resizingTo`, for `resizingVersion` of the bitmap
    PixelSize resizingTo;
    uint32_t resizingVersion = 0;
  };

  SDL_Texture* create(int w, int h, SDL_ScaleMode scale) {
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) {
      log::error(std::string("Renderer: cannot create a texture: ") + SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, scale);
    return t;
  }

  // Counts the frames drawing the whole bitmap at one size smaller than itself; after a few in a
  // row, starts making its pixels at that size on a worker thread (from its refill, which only
  // reads the file bytes it holds).
  void watchSize(Entry& e, const Bitmap& bitmap, std::optional<PixelSize> whole) {
#ifdef __EMSCRIPTEN__
    // The browser build has no threads to make them on, and its GPU filters texels for free.
    (void)e, (void)bitmap, (void)whole;
    return;
#endif
    bool smaller = whole && bitmap.refillable() && whole->width <= bitmap.width() &&
                   whole->height <= bitmap.height() &&
                   (whole->width < bitmap.width() || whole->height < bitmap.height()) &&
                   whole->width > 0 && whole->height > 0;
    if (!smaller) {
      e.seenDraws = 0;
      return;
    }
    if (*whole == e.seen && e.seenFrame == frame_) return;  // one count a frame
    e.seenDraws = *whole == e.seen ? e.seenDraws + 1 : 1;
    e.seen = *whole;
    e.seenFrame = frame_;
    if (e.seenDraws < kSteadyDraws || e.resizing.valid()) return;
    e.resizingTo = *whole;
    e.resizingVersion = bitmap.version();
    e.resizing = std::async(std::launch::async,
                            [refill = bitmap.refillFunction(), w = bitmap.width(),
                             h = bitmap.height(), to = *whole]() -> std::vector<uint8_t> {
                              std::vector<uint8_t> full;
                              if (!refill || !refill(full)) return {};
                              return resizedPixels(full, w, h, to.width, to.height);
                            });
  }

  // A finished resizing becomes the texture while the bitmap is still drawn at that size and
  // unchanged.
  void adoptResized(Entry& e, const Bitmap& bitmap) {
    if (!e.resizing.valid() || !finished(e.resizing)) return;
    std::vector<uint8_t> pixels = e.resizing.get();
    PixelSize to = e.resizingTo;
    if (pixels.empty() || e.resizingVersion != bitmap.version() || e.seen != to ||
        e.seenDraws < kSteadyDraws)
      return;
    SDL_Texture* t = create(to.width, to.height, SDL_ScaleModeNearest);
    if (!t) return;
    SDL_UpdateTexture(t, nullptr, pixels.data(), to.width * 4);
    if (e.texture) SDL_DestroyTexture(e.texture);
    e.texture = t;
    e.width = to.width;
    e.height = to.height;
    e.exact = true;
    e.opaque = allOpaque(pixels);
    e.version = bitmap.version();
  }

  SDL_Renderer* renderer_;
  uint64_t frame_ = 1;  // frames finished, plus one
  std::unordered_map<uint64_t, Entry> entries_;
  AbandonedJobs abandoned_;
};

// The window's drawing: triangles through SDL_RenderGeometry.
class SdlDrawing {
 public:
  explicit SdlDrawing(SDL_Renderer* r) : renderer_(r), textures_(r), exact_(r) {}
  void draw(const std::vector<Vertex>& vertices, const std::vector<int>& indices,
            const std::shared_ptr<const Bitmap>& texture, int height) {
    if (vertices.empty() || indices.empty()) return;
    TextureCache::Texture tex;
    // A draw of one upright quad showing all of its picture is made at its size by the texture
    // cache; every other upright quad of a decoded picture (an atlas cell, several quads of one
    // picture at their own sizes) may get an exact texture of its own.
    bool regions = false;
    if (texture) {
      std::optional<PixelSize> whole = wholeQuadSize(vertices, indices);
      tex = textures_.get(
          texture, texelsPerPixel(vertices, indices, texture->width(), texture->height()), whole);
      if (!tex.texture) return;
      regions = !whole && !tex.exact && texture->refillable();
    }
    // SDL's software triangles tear or smear large textures, so every upright textured quad
    // is drawn as a texture copy; the rest goes through the geometry call in order.
    pending_.clear();
    for (size_t i = 0; i < indices.size(); i += 6) {
      if (tex.texture && i + 6 <= indices.size() &&
          copyQuad(vertices, &indices[i], tex, regions ? texture : nullptr, height))
        continue;
      for (size_t k = i; k < std::min(i + 6, indices.size()); ++k) pending_.push_back(indices[k]);
    }
    geometry(vertices, tex.texture, height);
  }
  void endFrame() {
    textures_.dropUnused();
    exact_.endFrame();
  }
  SDL_Renderer* renderer() const { return renderer_; }

 private:
  void geometry(const std::vector<Vertex>& vertices, SDL_Texture* tex, int height) {
    if (pending_.empty()) return;
    sdl_.resize(vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
      const Vertex& v = vertices[i];
      sdl_[i].position = {v.position.x, static_cast<float>(height) - v.position.y};
      sdl_[i].color = toSdl(v.color);
      sdl_[i].tex_coord = {v.uv.x, v.uv.y};
    }
    if (SDL_RenderGeometry(renderer_, tex, sdl_.data(), static_cast<int>(sdl_.size()),
                           pending_.data(), static_cast<int>(pending_.size())) != 0 &&
        !reported_) {
      reported_ = true;
      log::error(std::string("Renderer: drawing failed: ") + SDL_GetError());
    }
    pending_.clear();
  }

  // Six indices b, b+1, b+2, b, b+2, b+3 over an upright rectangle of one colour: drawn as a
  // copy (after the triangles queued before it, to keep the order). False when it is not one.
  // With `region` (the quad's bitmap), from an exact texture of the region it shows once there
  // is one.
  bool copyQuad(const std::vector<Vertex>& v, const int* idx, const TextureCache::Texture& t,
                const std::shared_ptr<const Bitmap>& region, int height) {
    SDL_Texture* tex = t.texture;
    const Vertex* q = uprightQuad(v, idx);
    if (!q) return false;
    geometry(v, tex, height);  // what came before this quad
    QuadCopy c = quadCopy(q);
    auto [x0, y0, x1, y1, u0, v0, u1, v1, flipX, flipY, colour] = c;
    int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_Rect src{static_cast<int>(std::lround(u0 * t.width)),
                 static_cast<int>(std::lround(v0 * t.height)),
                 std::max(1, static_cast<int>(std::lround((u1 - u0) * t.width))),
                 std::max(1, static_cast<int>(std::lround((v1 - v0) * t.height)))};
    SDL_FRect dst{x0, static_cast<float>(height) - y1, x1 - x0, y1 - y0};
    if (t.exact)  // texel for pixel: on whole pixels
      dst = {std::round(dst.x), std::round(dst.y), float(t.width), float(t.height)};
    bool opaque = t.opaque;
    if (region) {
      auto key = regionKey(*region, u0, v0, u1, v1, x1 - x0, y1 - y0);
      ExactTextures::Found found = key ? exact_.find(region, *key) : ExactTextures::Found{};
      if (found.texture()) {
        tex = found.texture();
        opaque = found.opaque;
        src = {0, 0, key->drawnWidth, key->drawnHeight};
        dst = {std::round(dst.x), std::round(dst.y), float(key->drawnWidth),
               float(key->drawnHeight)};
      }
    }
    SDL_Color tint = toSdl(colour);
    SDL_SetTextureColorMod(tex, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(tex, tint.a);
    // An opaque picture drawn untranslucent covers what is under it: written, not blended.
    SDL_SetTextureBlendMode(tex,
                            opaque && tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderCopyExF(renderer_, tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    return true;
  }

  SDL_Renderer* renderer_;
  TextureCache textures_;
  ExactTextures exact_;
  std::vector<SDL_Vertex> sdl_;
  std::vector<int> pending_;
  bool reported_ = false;
};

class WindowBackend : public RenderBackend {
 public:
  WindowBackend(SDL_Renderer* r, bool hardware, bool anyShape)
      : drawing_(r), hardware_(hardware), anyShape_(anyShape) {
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  }
  std::string name() const override {
    return hardware_ ? "window (hardware)" : "window (software)";
  }
  PixelSize size() const override { return {view_.w, view_.h}; }
  void begin(Color clear) override {
    SDL_Renderer* r = drawing_.renderer();
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(r, &ow, &oh);
    view_ = anyShape_ ? ViewportRect{0, 0, std::max(ow, 0), std::max(oh, 0)} : portraitView(ow, oh);
    // The background as it shows over the black bars' colour, so it is drawn opaque, once:
    // a plain clear when the drawing area is the whole output, else bars then a copy-mode fill.
    SDL_Color c = toSdl({clear.r * clear.a, clear.g * clear.a, clear.b * clear.a, 1});
    SDL_RenderSetViewport(r, nullptr);
    bool whole = view_.x == 0 && view_.y == 0 && view_.w == ow && view_.h == oh;
    if (whole) {
      SDL_SetRenderDrawColor(r, c.r, c.g, c.b, 255);
      SDL_RenderClear(r);
    } else {
      SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
      SDL_RenderClear(r);
    }
    SDL_Rect rect{view_.x, view_.y, view_.w, view_.h};
    SDL_RenderSetViewport(r, &rect);
    if (!whole) {
      SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(r, c.r, c.g, c.b, 255);
      SDL_Rect all{0, 0, view_.w, view_.h};
      SDL_RenderFillRect(r, &all);
      SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    }
  }
  void drawTriangles(const std::vector<Vertex>& v, const std::vector<int>& i,
                     const std::shared_ptr<const Bitmap>& t) override {
    startup_trace::Span trace("drawing calls");
    drawing_.draw(v, i, t, view_.h);
  }
  void end() override {
    startup_trace::Span trace("presenting");
    SDL_RenderPresent(drawing_.renderer());
    drawing_.endFrame();
  }
  std::shared_ptr<Bitmap> readPixels() override { return nullptr; }

 private:
  SdlDrawing drawing_;
  bool hardware_;
  bool anyShape_;
  ViewportRect view_;
};

}  // namespace

ViewportRect letterbox(int outputWidth, int outputHeight, int designWidth, int designHeight) {
  if (outputWidth <= 0 || outputHeight <= 0 || designWidth <= 0 || designHeight <= 0) return {};
  // Width over height of the output against the design: the narrower side fills.
  long long lhs = static_cast<long long>(outputWidth) * designHeight;
  long long rhs = static_cast<long long>(outputHeight) * designWidth;
  ViewportRect v;
  if (lhs > rhs) {  // wider than the design: bars left and right
    v.h = outputHeight;
    v.w = static_cast<int>(rhs / designHeight);
  } else {  // taller (or equal): bars top and bottom
    v.w = outputWidth;
    v.h = static_cast<int>(lhs / designWidth);
  }
  v.w = std::max(v.w, 1);
  v.h = std::max(v.h, 1);
  v.x = (outputWidth - v.w) / 2;
  v.y = (outputHeight - v.h) / 2;
  return v;
}

ViewportRect portraitView(int outputWidth, int outputHeight) {
  long long w = outputWidth, h = outputHeight;
  if (w * 4 > h * 3) return letterbox(outputWidth, outputHeight, 3, 4);
  if (w * 21 < h * 9) return letterbox(outputWidth, outputHeight, 9, 21);
  return {0, 0, std::max(outputWidth, 0), std::max(outputHeight, 0)};
}

std::unique_ptr<RenderBackend> makeWindowBackend(SDL_Renderer* renderer, bool hardware,
                                                 bool anyShape) {
  return std::make_unique<WindowBackend>(renderer, hardware, anyShape);
}

}  // namespace fl::detail
