#pragma once
// Renderer: draws a frame of a world through a backend: the world's sprites, lines and hooked
// sprites in sorting order through the main camera, then every added layer (the UI) on top.
//
// Typical wiring:
//   auto renderer = Renderer::createOffscreen();           // or createForWindow(*window)
//   ui::attach(*renderer);                                 // the UI layer (engine/ui)
//   world.step(dt); renderer->renderFrame(world);
//   renderer->saveScreenshot(world, "shot.png");
#include <memory>
#include <string>
#include <vector>

namespace fl {

class Bitmap;
class DrawLayer;
class Painter;
class RenderBackend;
class Window;
class World;

class Renderer {
 public:
  /// Headless: our own rasteriser drawing in memory at that size; 0 x 0 follows the
  /// application's screen size (--screen) at every frame.
  static std::unique_ptr<Renderer> createOffscreen(int width = 0, int height = 0);
  /// Draws into the window (hardware or software, whichever the window got).
  static std::unique_ptr<Renderer> createForWindow(Window& window);
  /// Draws nothing at that size: a frame through it only decodes the pictures the frame shows
  /// (together, on several threads), halving those a window of that size draws from a texture
  /// of half their size, so that a window's first frame, drawn later, finds them ready to
  /// upload. Give it the same layers as the window's renderer.
  static std::unique_ptr<Renderer> createPrepass(int width, int height);
  /// Any backend (tests, other targets).
  explicit Renderer(std::unique_ptr<RenderBackend> backend);
  ~Renderer();

  /// Layers are drawn after the world in the order added; the same layer may be shared by
  /// several renderers.
  void addLayer(std::shared_ptr<DrawLayer> layer);
  const std::vector<std::shared_ptr<DrawLayer>>& layers() const { return layers_; }

  /// Draws and finishes one frame (shows it in a window).
  void renderFrame(World& world);
  /// The pixels of the last frame (offscreen only; null for a window).
  std::shared_ptr<Bitmap> lastFrame();
  /// Renders `world` at the application's screen size with the same drawing code and layers and
  /// writes it as a PNG file; false with an error line when it cannot.
  bool saveScreenshot(World& world, const std::string& path);
  /// The same frame as pixels.
  std::shared_ptr<Bitmap> capture(World& world);

  RenderBackend& backend() { return *backend_; }

  /// The world part of a frame (no begin or end); used by every renderer.
  static void drawWorld(Painter& painter, World& world);

 private:
  std::unique_ptr<RenderBackend> backend_;
  std::vector<std::shared_ptr<DrawLayer>> layers_;
};

}  // namespace fl
