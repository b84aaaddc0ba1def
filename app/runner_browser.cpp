// The frame loop of the web build. The browser calls it once per animation frame; it steps the
// world at the fixed 1/60 s however often the display refreshes (at most a few steps a call,
// so a page coming back from the background does not race), then draws once.
//
// The window's pointer changes wait in a queue and each step takes one (see PointerQueue): a
// finger's every sample is read by its own fixed step, in order, however the machine's load
// spread them over animation frames, just as a script's events are applied by step number.
//
// With a script (?script=URL) the run is reproducible like the headless one: a frame that
// started web transfers is followed by the next only once they have ended, so one script ends
// in the same dump here and on the desktop. Without one the game never waits for the network.
#include <emscripten.h>

#include "app/runner.h"
#include "engine/core/log.h"
#include "engine/core/pointer_queue.h"
#include "engine/core/world.h"
#include "engine/net/web_transport.h"
#include "engine/platform/application.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/ui/ui_layer.h"

namespace fl::app {

namespace {
constexpr int kMaxStepsPerCall = 4;
Runner* pageRunner = nullptr;
PointerQueue* pagePointer = nullptr;

// The page learns when the first frame is on the screen and when a script has finished.
EM_JS(void, flushline_frame_drawn, (long frame), {
  if (Module['onFrameDrawn']) Module['onFrameDrawn'](frame);
});
EM_JS(void, flushline_run_ended, (long frame), {
  if (Module['onRunEnded']) Module['onRunEnded'](frame);
});
}  // namespace

int Runner::runBrowser() {
  struct Loop {
    Runner* runner;
    std::unique_ptr<Window> window;
    PointerQueue pointer;
    long frame = 0;
    size_t next = 0, after = 0;
    double last = 0, owed = 0;
    bool ended = false;
    bool waiting = false;
  };
  WindowOptions wo;
  wo.width = options_.screenWidth;
  wo.height = options_.screenHeight;
  wo.vsync = false;  // the browser's animation frames pace the loop
  auto window = Window::open(wo);
  if (!window) return 1;
  renderer_ = Renderer::createForWindow(*window);
  if (!renderer_) return 1;
  ui::attach(*renderer_);
  ui_.screenshot = [this](const std::string& file) {
    return renderer_->saveScreenshot(*world_, file);
  };
  pageRunner = this;
  // The loop lives as long as the page. main() does not return (the browser takes over its
  // stack as it is), so the runner and everything it holds stay alive.
  auto* loop = new Loop{this, std::move(window), {}};
  pagePointer = &loop->pointer;
  loop->last = emscripten_get_now();
  // As headless: what start-up sent has its answer before the first frame.
  loop->waiting = !script_.events.empty() && WebTransport::current()->activeTransfers() > 0;
  auto call = [](void* arg) {
    auto* l = static_cast<Loop*>(arg);
    Runner& r = *l->runner;
    if (l->ended) return;
    bool quit = false;
    WindowEvents events = l->window->pump(l->pointer);
    PixelSize size = l->window->drawingSize();
    application::setScreenSize(size.width, size.height);
    double now = emscripten_get_now();
    l->owed += (now - l->last) / 1000.0;
    l->last = now;
    bool scripted = !r.script_.events.empty();
    int steps = 0;
    while (!quit && steps < kMaxStepsPerCall && l->owed >= FrameClock::kFixedStep) {
      if (l->waiting) {
        // Between frames, as the headless runner does: answers that came in are delivered.
        auto transport = WebTransport::current();
        transport->poll();
        if (transport->activeTransfers() > 0) break;
        l->waiting = false;
      }
      l->pointer.applyNext(r.world_->pointer());
      if (scripted) r.applyEvents(l->next, l->frame + 1, quit, false);
      r.world_->step(FrameClock::kFixedStep);
      r.reloadIfAsked();
      ++l->frame;
      ++steps;
      l->owed -= FrameClock::kFixedStep;
      r.afterFrame(l->after, l->frame);
      // A scripted frame that started transfers is followed by the next once they ended.
      l->waiting = scripted && WebTransport::current()->activeTransfers() > 0;
      if (r.options_.frames && l->frame >= *r.options_.frames) quit = true;
    }
    if (l->owed > FrameClock::kFixedStep * kMaxStepsPerCall) l->owed = 0;
    if (steps > 0) {
      r.renderer_->renderFrame(*r.world_);
      flushline_frame_drawn(l->frame);
    }
    if (events.quit || quit) {
      l->ended = true;
      if (!r.options_.dumpOnExit.empty()) r.writeFile(r.options_.dumpOnExit, r.dump());
      log::info("Browser run ended after " + std::to_string(l->frame) + " frames.");
      flushline_run_ended(l->frame);
      emscripten_cancel_main_loop();
    }
  };
  emscripten_set_main_loop_arg(call, loop, 0, true);
  return 0;
}

}  // namespace fl::app

/// The scene dump of the page's game now (Module.dump() in the page); empty before it runs.
extern "C" EMSCRIPTEN_KEEPALIVE const char* flushline_dump() {
  static std::string text;
  text = fl::app::pageRunner ? fl::app::pageRunner->dump() : std::string();
  return text.c_str();
}

/// How many pointer changes the page's steps have taken so far (Module.pointerSamples()).
extern "C" EMSCRIPTEN_KEEPALIVE long flushline_pointer_samples() {
  return fl::app::pagePointer ? fl::app::pagePointer->applied() : 0;
}
