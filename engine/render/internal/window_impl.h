#pragma once
// The SDL side of Window; private to the render module.
#include <SDL.h>

#include "engine/render/window.h"

namespace fl {

struct Window::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;  ///< null when our rasteriser draws into the surface
  bool hardware = false;
  bool anyShape = false;  ///< the drawing area is the whole window
  bool focused = true;
  bool minimized = false;
  bool paused = false;
  SDL_FingerID finger = 0;
  bool fingerDown = false;
  bool mouseDown = false;
  ~Impl();
  /// The whole window in pixels.
  PixelSize output() const;
};

}  // namespace fl
