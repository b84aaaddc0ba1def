#include "engine/render/renderer.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/bitmap.h"
#include "engine/render/camera.h"
#include "engine/render/draw_layer.h"
#include "engine/render/internal/halved_pixels.h"
#include "engine/render/internal/soft_backend.h"
#include "engine/render/internal/spread_work.h"
#include "engine/render/internal/texture_shrink.h"
#include "engine/render/painter.h"
#include "engine/render/png.h"
#include "engine/render/sprite.h"

namespace fl {

namespace {
// The prepass: a frame's drawing calls go nowhere; only the pictures they ask for are decoded.
// Those a window keeps at half their size (drawn well under it) are halved here as well, on
// several threads, and their full pixels released: the window's first frame only uploads them,
// and the full pictures are not held meanwhile.
class PrepassBackend : public RenderBackend {
 public:
  PrepassBackend(int width, int height) : size_{width, height} {}
  std::string name() const override { return "prepass"; }
  PixelSize size() const override { return size_; }
  void begin(Color) override { drawn_.clear(); }
  void drawTriangles(const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                     const std::shared_ptr<const Bitmap>& texture) override {
    if (!texture || !detail::halvable(*texture)) return;
    float k = detail::texelsPerPixel(vertices, indices, texture->width(), texture->height());
    auto [it, fresh] = drawn_.try_emplace(texture->id(), Drawn{texture, k});
    if (!fresh) it->second.texelsPerPixel = std::min(it->second.texelsPerPixel, k);
  }
  void end() override {
    std::vector<const Bitmap*> small;
    for (auto& [id, d] : drawn_)
      if (d.texelsPerPixel >= detail::kHalveAt) small.push_back(d.bitmap.get());
    // The largest first: none starts last and keeps the others waiting.
    std::sort(small.begin(), small.end(), [](const Bitmap* a, const Bitmap* b) {
      return int64_t{a->width()} * a->height() > int64_t{b->width()} * b->height();
    });
    detail::spreadWork(small.size(), [&](size_t i) {
      const Bitmap& b = *small[i];
      b.keepHalved(detail::halvedPixels(b.pixels(), b.width(), b.height()));
      b.releasePixels();
    });
    drawn_.clear();
  }
  std::shared_ptr<Bitmap> readPixels() override { return nullptr; }

 private:
  struct Drawn {
    std::shared_ptr<const Bitmap> bitmap;
    float texelsPerPixel;  // the fewest of its draws
  };
  PixelSize size_;
  std::unordered_map<uint64_t, Drawn> drawn_;
};
}  // namespace

Renderer::Renderer(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) {}
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::createOffscreen(int width, int height) {
  return std::make_unique<Renderer>(detail::makeOffscreenBackend(width, height));
}

std::unique_ptr<Renderer> Renderer::createPrepass(int width, int height) {
  return std::make_unique<Renderer>(std::make_unique<PrepassBackend>(width, height));
}

void Renderer::addLayer(std::shared_ptr<DrawLayer> layer) {
  if (layer) layers_.push_back(std::move(layer));
}

void Renderer::renderFrame(World& world) {
  Camera* cam = Camera::main();
  auto draw = [&] {
    backend_->begin(cam ? cam->backgroundColor() : Color{0, 0, 0, 1});
    Painter painter(*backend_);
    drawWorld(painter, world);
    for (auto& layer : layers_) {
      layer->draw(painter, world);
      painter.flush();
    }
  };
  // Pictures shown for the first time decode together on several threads, then the frame is
  // drawn again with them; it is finished (presented) only once, whole.
  SpriteDecodeBatch batch;
  draw();
  if (!batch.empty()) {
    batch.decodeAll();
    draw();
  }
  backend_->end();
}

std::shared_ptr<Bitmap> Renderer::lastFrame() {
  return backend_->readPixels();
}

std::shared_ptr<Bitmap> Renderer::capture(World& world) {
  if (backend_->name() == "offscreen") {
    renderFrame(world);
    return lastFrame();
  }
  Renderer side(detail::makeOffscreenBackend(0, 0));
  side.layers_ = layers_;
  side.renderFrame(world);
  return side.lastFrame();
}

bool Renderer::saveScreenshot(World& world, const std::string& path) {
  auto pixels = capture(world);
  if (!pixels) {
    log::error("Screenshot '" + path + "': no frame could be rendered");
    return false;
  }
  return png::save(*pixels, path);
}

}  // namespace fl
