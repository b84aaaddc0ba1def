#pragma once
// RenderBackend: the contract every drawing backend fulfils (an SDL window renderer, or our own
// rasteriser in memory for headless frames). Everything above it draws through
// triangles, so both backends share all the drawing code.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/png.h"

namespace fl {

class Bitmap;

/// A corner of a triangle: pixels with the origin at the bottom left of the drawing area,
/// a straight-alpha colour and texture coordinates in 0..1 (v = 0 is the bitmap's top row).
struct Vertex {
  Vec2 position;
  Color color;
  Vec2 uv;
};

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  /// Short name for logs ("window (hardware)", "window (software)": SDL's renderers; "window
  /// (surface)": ours into the window; "offscreen").
  virtual std::string name() const = 0;
  /// The drawing area in pixels: the letterboxed viewport in a window, the surface headless.
  virtual PixelSize size() const = 0;
  /// Starts a frame: the drawing area filled with `clear`, anything outside it black.
  virtual void begin(Color clear) = 0;
  /// Draws triangles (three indices each) blended over what is there; `texture` null draws plain
  /// colour. The backend keeps a texture per bitmap until the bitmap is gone.
  virtual void drawTriangles(const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                             const std::shared_ptr<const Bitmap>& texture) = 0;
  /// Finishes the frame (shows it in a window).
  virtual void end() = 0;
  /// The pixels of the last finished frame; null when the backend cannot read them back.
  virtual std::shared_ptr<Bitmap> readPixels() = 0;
};

}  // namespace fl
