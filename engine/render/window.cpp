/*
 * Opens an SDL window, settles how it is drawn, and turns SDL events into pointer changes and
 * signals for the app. Impl holds the window, the optional SDL renderer and the input and pause
 * state; a null renderer means frames go to the window's surface, and both output() and
 * createForWindow() branch on that. Sizes flow from output() through viewport() to the drawing
 * area, and mouse and touch positions pass through the same viewport. open() has to start the
 * video subsystem before Impl exists, because Impl's destructor shuts it down.
 */
#include "engine/render/window.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/platform/application.h"
#include "engine/render/internal/sdl_backend.h"
#include "engine/render/internal/software_gl.h"
#include "engine/render/internal/surface_backend.h"
#include "engine/render/internal/window_impl.h"
#include "engine/render/renderer.h"

namespace fl {

namespace {

detail::ViewportRect viewport(const Window::Impl& impl) {
  auto [w, h] = impl.output();
  return impl.anyShape ? detail::ViewportRect{0, 0, std::max(w, 0), std::max(h, 0)}
                       : detail::portraitView(w, h);
}

// Window pixels (origin top left) to drawing-area pixels (origin bottom left).
Vec2 toDrawing(const Window::Impl& impl, float px, float py) {
  // Flips y inside the viewport: with v.y = 100 and v.h = 800, py = 100 gives 800 and py = 900
  // gives 0. Positions over the bars are not clamped, so they come out negative or beyond the
  // drawing area.
  auto v = viewport(impl);
  return {px - v.x, static_cast<float>(v.h) - (py - v.y)};
}

Vec2 mouseToDrawing(const Window::Impl& impl, int x, int y) {
  // SDL reports the mouse in window points, while the output is in pixels. On a high-DPI display a
  // window 540 points wide may have 1080 pixels, so x = 100 becomes 200.
  int ww = 1, wh = 1;
  SDL_GetWindowSize(impl.window, &ww, &wh);
  auto [ow, oh] = impl.output();
  float sx = ww > 0 ? static_cast<float>(ow) / ww : 1,
        sy = wh > 0 ? static_cast<float>(oh) / wh : 1;
  return toDrawing(impl, x * sx, y * sy);
}

Vec2 fingerToDrawing(const Window::Impl& impl, float nx, float ny) {
  // SDL gives touch positions as fractions of the window, 0 to 1, so the output size alone scales
  // them.
  auto [ow, oh] = impl.output();
  return toDrawing(impl, nx * ow, ny * oh);
}

void updateScreenSize(const Window::Impl& impl) {
  auto v = viewport(impl);
  // An empty viewport keeps the last screen size rather than passing zero on to the application.
  if (v.w > 0 && v.h > 0) application::setScreenSize(v.w, v.h);
}
}  // namespace

// The renderer goes before the window it draws to. SDL counts subsystem starts, so this quit
// balances the one start made in open().
Window::Impl::~Impl() {
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// The surface is asked for only without a renderer, since SDL does not allow both on one window.
// It is fetched anew on each call because a resize invalidates the old one.
PixelSize Window::Impl::output() const {
  int w = 0, h = 0;
  if (renderer) {
    SDL_GetRendererOutputSize(renderer, &w, &h);
  } else if (SDL_Surface* s = SDL_GetWindowSurface(window)) {  // what our rasteriser fills
    w = s->w;
    h = s->h;
  } else {
    SDL_GetWindowSizeInPixels(window, &w, &h);
  }
  return {w, h};
}

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is a complete type, as unique_ptr needs that to delete it.
Window::~Window() = default;

std::unique_ptr<Window> Window::open(const WindowOptions& options) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    log::error(std::string("Window: no video device: ") + SDL_GetError());
    return nullptr;
  }
  // At least 1 each way, which also keeps the divisions below from dividing by zero.
  int width = std::max(options.width, 1), height = std::max(options.height, 1);
  SDL_Rect desk;
  if (SDL_GetDisplayUsableBounds(0, &desk) == 0 && desk.w > 0 && desk.h > 0) {
    // One factor for both sides keeps the shape, and the 1.0 prevents enlarging: 540 x 960 on a
    // usable 1280 x 720 gives k = 0.75, so 405 x 720.
    double k = std::min({1.0, double(desk.w) / width, double(desk.h) / height});
    width = std::max(1, int(width * k));
    height = std::max(1, int(height * k));
  }
  // This runs before anything below can fail, so the callback may have been called even when
  // open() returns null.
  if (options.sizeChosen) {
    // The drawing area of a window of that size (its output is its size on this display).
    auto v = options.anyShape ? detail::ViewportRect{0, 0, width, height}
                              : detail::portraitView(width, height);
    options.sizeChosen(v.w, v.h);
  }
  auto impl = std::make_unique<Impl>();
  impl->anyShape = options.anyShape;
  // Everything is drawn in order in 2D: no depth or stencil buffer to clear and keep a frame.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  // SDL reads these attributes when it creates the window and its context, so they must be set
  // first.
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  impl->window =
      SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                       height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!impl->window) {
    log::error(std::string("Window: cannot open: ") + SDL_GetError());
    // Dropping impl here runs its destructor, which also shuts the video subsystem down.
    return nullptr;
  }
  // Our rasteriser draws into the window's own pixels, shared with the display server; not a
  // GL texture standing in for them, which would bring the software GL back.
  auto surfaceReady = [&] {
    // The hint has to be in place before the window's surface is first made.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_GetWindowSurface(impl->window) != nullptr;
  };
  bool surface = false;
  // This choice has no fallback: if the software renderer fails, open() returns null below.
  if (options.software) {
    impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
  } else {
    // The GL probe runs only for automatic drawing; an explicit choice skips it.
    bool wanted =
        options.drawing == WindowDrawing::surface ||
        (options.drawing == WindowDrawing::automatic && detail::onlySoftwareGl(impl->window));
    // The surface is touched only when wanted, which leaves the window free for a renderer
    // otherwise.
    surface = wanted && surfaceReady();
    if (wanted && !surface)
      log::warning(std::string("Window: no window surface to draw in, drawing with GL: ") +
                   SDL_GetError());
    if (!surface) {
      Uint32 flags = SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
      impl->renderer = SDL_CreateRenderer(impl->window, -1, flags);
      impl->hardware = impl->renderer != nullptr;
      if (!impl->renderer) {
        log::warning(std::string("Window: no hardware renderer, drawing in software: ") +
                     SDL_GetError());
        // Last resort, taken even when GL was asked for explicitly.
        surface = surfaceReady();
      }
    }
  }
  if (!surface && !impl->renderer) {
    log::error(std::string("Window: nothing to draw with: ") + SDL_GetError());
    return nullptr;
  }
  // Stops SDL from also reporting touches as mouse events, which would deliver the same press
  // twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (options.setsScreenSize) updateScreenSize(*impl);
  return std::unique_ptr<Window>(new Window(std::move(impl)));
}

WindowEvents Window::pump(PointerState& pointer) {
  PointerQueue read;
  WindowEvents out = pump(read);
  // Everything read this pump lands in this one frame: a press and a release both show.
  pointer.newFrame();
  // Must follow newFrame(), which would otherwise clear the presses and releases applied here.
  read.drainInto(pointer);
  return out;
}

// Mouse and touch share one pointer: whichever goes down first owns it until it is released, and
// presses from the other are ignored meanwhile. State in Impl lasts across pumps, so a drag may
// span many frames.
WindowEvents Window::pump(PointerQueue& pointer) {
  Impl& im = *impl_;
  WindowEvents out;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        out.quit = true;
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_CLOSE:
            out.quit = true;
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            im.focused = false;
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            im.focused = true;
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            im.minimized = true;
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
            im.minimized = false;
            break;
          // SDL sends this for every size change, whether made by the user or by a call.
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            out.resized = true;
            break;
          default:
            break;
        }
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        im.minimized = true;
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        im.minimized = false;
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT &&
            !im.fingerDown) {
          im.mouseDown = true;
          pointer.press(mouseToDrawing(im, e.button.x, e.button.y));
        }
        break;
      case SDL_MOUSEBUTTONUP:
        // Tested against mouseDown, so a release is queued only for a press that was queued.
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT &&
            im.mouseDown) {
          im.mouseDown = false;
          pointer.release(mouseToDrawing(im, e.button.x, e.button.y));
        }
        break;
      case SDL_MOUSEMOTION:
        // Moves are passed on with no button held too, but not while a finger owns the pointer.
        if (e.motion.which != SDL_TOUCH_MOUSEID && !im.fingerDown)
          pointer.moveTo(mouseToDrawing(im, e.motion.x, e.motion.y));
        break;
      case SDL_KEYDOWN:
        if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
          out.back = true;
        break;
      case SDL_FINGERDOWN:
        if (!im.fingerDown && !im.mouseDown) {
          im.fingerDown = true;
          // Later motion and release must carry this id, so further fingers cannot move or end the
          // press.
          im.finger = e.tfinger.fingerId;
          pointer.press(fingerToDrawing(im, e.tfinger.x, e.tfinger.y));
        }
        break;
      case SDL_FINGERMOTION:
        if (im.fingerDown && e.tfinger.fingerId == im.finger)
          pointer.moveTo(fingerToDrawing(im, e.tfinger.x, e.tfinger.y));
        break;
      case SDL_FINGERUP:
        if (im.fingerDown && e.tfinger.fingerId == im.finger) {
          im.fingerDown = false;
          pointer.release(fingerToDrawing(im, e.tfinger.x, e.tfinger.y));
        }
        break;
      default:
        break;
    }
  }
  // Done once after the loop, however many size events one pump reads.
  if (out.resized) updateScreenSize(im);
  bool paused = im.minimized || !im.focused;
  // Only the final state counts: focus lost and regained within one pump leaves out.paused empty.
  if (paused != im.paused) {
    im.paused = paused;
    out.paused = paused;
  }
  return out;
}

PixelSize Window::drawingSize() const {
  auto v = viewport(*impl_);
  return {v.w, v.h};
}

PixelSize Window::outputSize() const {
  return impl_->output();
}

bool Window::hardwareAccelerated() const {
  return impl_->hardware;
}
bool Window::paused() const {
  return impl_->paused;
}

// The backend gets raw handles that Impl's destructor destroys, so the Renderer must not be used
// once its Window is gone.
std::unique_ptr<Renderer> Renderer::createForWindow(Window& window) {
  const Window::Impl& w = window.impl();
  if (!w.renderer)
    return std::make_unique<Renderer>(detail::makeSurfaceBackend(w.window, w.anyShape));
  return std::make_unique<Renderer>(detail::makeWindowBackend(w.renderer, w.hardware, w.anyShape));
}

}  // namespace fl
