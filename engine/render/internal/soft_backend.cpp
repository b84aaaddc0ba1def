/*
 * Renders frames into memory with the software rasteriser. begin() sizes and clears the raster,
 * drawTriangles() adds to it, and readPixels() copies the result out; before the first begin(),
 * draws are ignored and reads give null.
 */
#include "engine/render/internal/soft_backend.h"

#include <algorithm>
#include <cstring>

#include "engine/platform/application.h"
#include "engine/render/bitmap.h"
#include "engine/render/internal/soft_raster.h"

namespace fl::detail {

namespace {

class OffscreenBackend : public RenderBackend {
 public:
  OffscreenBackend(int w, int h) : fixedW_(w), fixedH_(h) {}
  std::string name() const override { return "offscreen"; }
  PixelSize size() const override { return {raster_.width(), raster_.height()}; }
  void begin(Color clear) override {
    // Both sizes must be positive to count: 800 x 0 takes width and height from the screen
    // instead.
    bool fixed = fixedW_ > 0 && fixedH_ > 0;
    int w = std::clamp(fixed ? fixedW_ : application::screenWidth(), 1, 16384);
    int h = std::clamp(fixed ? fixedH_ : application::screenHeight(), 1, 16384);
    if (w != raster_.width() || h != raster_.height()) raster_.resize(w, h);
    raster_.clear(clear);
    drawn_ = true;
  }
  void drawTriangles(const std::vector<Vertex>& v, const std::vector<int>& i,
                     const std::shared_ptr<const Bitmap>& t) override {
    if (drawn_) raster_.draw(v, i, t.get());
  }
  void end() override {}
  std::shared_ptr<Bitmap> readPixels() override {
    if (!drawn_) return nullptr;
    auto out = std::make_shared<Bitmap>(raster_.width(), raster_.height());
    // The length comes from the raster, so the new bitmap's buffer must be at least as large.
    std::memcpy(out->mutablePixels().data(), raster_.pixels().data(), raster_.pixels().size());
    return out;
  }

 private:
  int fixedW_, fixedH_;
  // Set by begin() and never reset, so the last frame stays readable after end().
  bool drawn_ = false;
  SoftRaster raster_;
};

}  // namespace

std::unique_ptr<RenderBackend> makeOffscreenBackend(int width, int height) {
  return std::make_unique<OffscreenBackend>(width, height);
}

}  // namespace fl::detail
