#include "engine/render/renderer.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/bitmap.h"
#include "engine/render/camera.h"
#include "engine/render/draw_layer.h"
#include "engine/render/internal/soft_backend.h"
#include "engine/render/painter.h"
#include "engine/render/png.h"
#include "engine/render/sprite.h"

namespace fl {

namespace {
// The prepass: a frame's drawing calls go nowhere; only the pictures they ask for are decoded.
class PrepassBackend : public RenderBackend {
 public:
  PrepassBackend(int width, int height) : size_{width, height} {}
  std::string name() const override { return "prepass"; }
  PixelSize size() const override { return size_; }
  void begin(Color) override {}
  void drawTriangles(const std::vector<Vertex>&, const std::vector<int>&,
                     const std::shared_ptr<const Bitmap>&) override {}
  void end() override {}
  std::shared_ptr<Bitmap> readPixels() override { return nullptr; }

 private:
  PixelSize size_;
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
