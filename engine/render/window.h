#pragma once
// Window: the game's SDL2 window. Resizable; the drawing area is the whole window for every
// portrait shape from 9:21 to 3:4, with black bars beyond them (a landscape window shows the
// portrait game at 3:4 in its middle). Where the only GL is a software one (no graphics device,
// or LIBGL_ALWAYS_SOFTWARE), our own rasteriser draws each frame into the window's plain surface;
// otherwise SDL's GL renderer draws (with vsync when asked). Without either, our rasteriser.
//
// pump() reads the pending events once a frame: the primary mouse button or the first touch
// into a PointerState (pixels of the drawing area, origin at its bottom left), and what the app
// must act on: quit, pause (focus lost or minimised) and resume, resize, the back key (Escape or
// the phone's back key). The application's
// screen size is kept equal to the drawing area's pixel size.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/input.h"
#include "engine/core/pointer_queue.h"
#include "engine/render/png.h"

namespace fl {

/// How a window draws its frames.
enum class WindowDrawing {
  automatic,  ///< our rasteriser where the only GL is a software one, else GL
  gl,         ///< SDL's GL renderer (our rasteriser if it cannot be made)
  surface,    ///< our rasteriser into the window's surface
};

struct WindowOptions {
  std::string title;
  /// Initial window size in screen points, scaled down (keeping its shape) to fit the desktop.
  int width = 540, height = 960;
  bool vsync = true;
  /// SDL's own software renderer instead (its frames can be read back: tests).
  bool software = false;
  /// The drawing area is the whole window whatever its shape, without bars (programs other
  /// than the portrait game, such as benchmarks).
  bool anyShape = false;
  /// Whether open() sets the application's screen size to the drawing area; off when the game
  /// data loads on another thread meanwhile (the caller then sets it before the first frame).
  bool setsScreenSize = true;
  /// Told the drawing area's size in pixels as soon as it is chosen, before the window and its
  /// renderer are made (which takes most of the opening), so that another thread may prepare
  /// for it meanwhile. Called on the opening thread, at most once.
  std::function<void(int width, int height)> sizeChosen = nullptr;
  WindowDrawing drawing = WindowDrawing::automatic;
};

struct WindowEvents {
  bool quit = false;
  /// Set when the paused state changed this pump: true on focus lost or minimise, false when the
  /// window is back (the app calls World::setApplicationPaused with it).
  std::optional<bool> paused;
  bool resized = false;
  /// Escape or the phone's back key went down this pump.
  bool back = false;
};

class Window {
 public:
  /// Opens the window; null with an error line when no video device or renderer is available.
  static std::unique_ptr<Window> open(const WindowOptions& options = {});
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Reads pending events (see the header comment). The pointer's this-frame flags are cleared
  /// first; a press and release inside one pump report both with held false.
  WindowEvents pump(PointerState& pointer);
  /// As above, but each pointer change goes into the queue in its order, for a loop that
  /// applies them one a step (the browser's).
  WindowEvents pump(PointerQueue& pointer);
  /// The letterboxed drawing area in pixels.
  PixelSize drawingSize() const;
  /// The whole window in pixels.
  PixelSize outputSize() const;
  bool hardwareAccelerated() const;
  bool paused() const;

  struct Impl;
  Impl& impl() { return *impl_; }

 private:
  explicit Window(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace fl
