#include "engine/render/internal/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/startup_trace.h"
#include "engine/render/bitmap.h"

namespace fl::detail {

namespace {

SDL_Color toSdl(Color c) {
  auto b = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// Textures by bitmap identity, refreshed when the bitmap's version moves, dropped when the
// bitmap is gone.
class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer* r) : renderer_(r) {}
  ~TextureCache() { clear(); }
  void clear() {
    for (auto& [id, e] : entries_) SDL_DestroyTexture(e.texture);
    entries_.clear();
  }
  SDL_Texture* get(const std::shared_ptr<const Bitmap>& bitmap) {
    auto& e = entries_[bitmap->id()];
    if (e.texture && e.version == bitmap->version()) return e.texture;
    if (!e.texture) {
      e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                    bitmap->width(), bitmap->height());
      if (!e.texture) {
        log::error(std::string("Renderer: cannot create a texture: ") + SDL_GetError());
        entries_.erase(bitmap->id());
        return nullptr;
      }
      SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
    }
    startup_trace::Span trace("texture uploads");
    SDL_UpdateTexture(e.texture, nullptr, bitmap->pixels().data(), bitmap->width() * 4);
    // The texture is the copy the window draws; a decoded picture frees its pixels (they are
    // made again from its file bytes if a screenshot or a cut reads them).
    bitmap->releasePixels();
    e.version = bitmap->version();
    e.owner = bitmap;
    return e.texture;
  }
  void dropUnused() {
    for (auto it = entries_.begin(); it != entries_.end();) {
      if (it->second.owner.expired()) {
        SDL_DestroyTexture(it->second.texture);
        it = entries_.erase(it);
      } else {
        ++it;
      }
    }
  }

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    uint32_t version = 0;
    std::weak_ptr<const Bitmap> owner;
  };
  SDL_Renderer* renderer_;
  std::unordered_map<uint64_t, Entry> entries_;
};

// The window's drawing: triangles through SDL_RenderGeometry.
class SdlDrawing {
 public:
  explicit SdlDrawing(SDL_Renderer* r) : renderer_(r), textures_(r) {}
  void draw(const std::vector<Vertex>& vertices, const std::vector<int>& indices,
            const std::shared_ptr<const Bitmap>& texture, int height) {
    if (vertices.empty() || indices.empty()) return;
    SDL_Texture* tex = nullptr;
    if (texture) {
      tex = textures_.get(texture);
      if (!tex) return;
    }
    // SDL's software triangles tear or smear large textures, so every upright textured quad
    // is drawn as a texture copy; the rest goes through the geometry call in order.
    pending_.clear();
    for (size_t i = 0; i < indices.size(); i += 6) {
      if (tex && i + 6 <= indices.size() && copyQuad(vertices, &indices[i], texture, tex, height))
        continue;
      for (size_t k = i; k < std::min(i + 6, indices.size()); ++k) pending_.push_back(indices[k]);
    }
    geometry(vertices, tex, height);
  }
  void endFrame() { textures_.dropUnused(); }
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
  bool copyQuad(const std::vector<Vertex>& v, const int* idx,
                const std::shared_ptr<const Bitmap>& bitmap, SDL_Texture* tex, int height) {
    int b = idx[0];
    if (idx[1] != b + 1 || idx[2] != b + 2 || idx[3] != b || idx[4] != b + 2 || idx[5] != b + 3)
      return false;
    if (b < 0 || static_cast<size_t>(b + 3) >= v.size()) return false;
    const Vertex* q = &v[b];
    auto same = [](float a, float c) { return std::fabs(a - c) < 1e-3f; };
    // Corners in order (0,0) (1,0) (1,1) (0,1): edges 0-1 and 2-3 horizontal, 1-2 vertical.
    if (!same(q[0].position.y, q[1].position.y) || !same(q[2].position.y, q[3].position.y) ||
        !same(q[1].position.x, q[2].position.x) || !same(q[0].position.x, q[3].position.x))
      return false;
    if (!(q[0].color == q[1].color && q[0].color == q[2].color && q[0].color == q[3].color))
      return false;
    geometry(v, tex, height);  // what came before this quad
    float x0 = std::min(q[0].position.x, q[1].position.x),
          x1 = std::max(q[0].position.x, q[1].position.x);
    float y0 = std::min(q[0].position.y, q[3].position.y),
          y1 = std::max(q[0].position.y, q[3].position.y);
    float u0 = std::min(q[0].uv.x, q[1].uv.x), u1 = std::max(q[0].uv.x, q[1].uv.x);
    float v0 = std::min(q[0].uv.y, q[3].uv.y), v1 = std::max(q[0].uv.y, q[3].uv.y);
    int flip = SDL_FLIP_NONE;
    if ((q[1].position.x - q[0].position.x) * (q[1].uv.x - q[0].uv.x) < 0)
      flip |= SDL_FLIP_HORIZONTAL;
    // Screen y grows downwards while v grows downwards in the bitmap: rising y with rising v flips.
    if ((q[3].position.y - q[0].position.y) * (q[3].uv.y - q[0].uv.y) > 0)
      flip |= SDL_FLIP_VERTICAL;
    SDL_Rect src{static_cast<int>(std::lround(u0 * bitmap->width())),
                 static_cast<int>(std::lround(v0 * bitmap->height())),
                 std::max(1, static_cast<int>(std::lround((u1 - u0) * bitmap->width()))),
                 std::max(1, static_cast<int>(std::lround((v1 - v0) * bitmap->height())))};
    SDL_FRect dst{x0, static_cast<float>(height) - y1, x1 - x0, y1 - y0};
    SDL_Color c = toSdl(q[0].color);
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    SDL_RenderCopyExF(renderer_, tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    return true;
  }

  SDL_Renderer* renderer_;
  TextureCache textures_;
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
