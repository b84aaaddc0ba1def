// Opens the real window on a private Xvfb display; skipped when no X server can start.
#include "engine/render/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/render/bitmap.h"
#include "engine/render/camera.h"
#include "engine/render/internal/software_gl.h"
#include "engine/render/internal/window_impl.h"
#include "engine/render/painter.h"
#include "engine/render/png.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"
#include "frame_probe.h"
#include "test_sprites.h"
#include "xvfb_server.h"

// The X client, session-bus and GL driver libraries keep allocations until the process ends
// (some from driver modules already unloaded, so they cannot be suppressed by name). Leak
// checking is off for this program only; the sanitizer still checks every access.
extern "C" const char* __lsan_default_options() {
  return "detect_leaks=0";
}

namespace fl::test {
namespace {

class RealWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server = new XvfbServer(); }
  static void TearDownTestSuite() {
    SDL_Quit();  // also ends SDL's session-bus connection
    delete server;
    server = nullptr;
  }
  void SetUp() override {
    if (!server->running()) GTEST_SKIP() << "no X server could start (Xvfb missing or refused)";
    window = Window::open({"test", 540, 960, false, false});
    ASSERT_TRUE(window) << "the window opens on " << server->display();
    for (int i = 0; i < 5; ++i) window->pump(pointer);  // settle the first X events
  }
  // Opens the window again, 540x960, drawn by our rasteriser into its surface.
  void openSurfaceWindow() {
    window.reset();
    WindowOptions options{"test", 540, 960, false, false};
    options.drawing = WindowDrawing::surface;
    window = Window::open(options);
    ASSERT_TRUE(window) << "the window opens on " << server->display();
  }
  void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  // RGBA pixels of an area of the window: what SDL's renderer has drawn so far, or what the
  // window's surface shows when our rasteriser draws into it.
  bool readShown(SDL_Rect area, std::vector<uint8_t>& rgba) {
    rgba.resize(static_cast<size_t>(area.w) * area.h * 4);
    if (SDL_Renderer* sdl = window->impl().renderer)
      return SDL_RenderReadPixels(sdl, &area, SDL_PIXELFORMAT_RGBA32, rgba.data(), area.w * 4) == 0;
    SDL_Surface* s = SDL_GetWindowSurface(window->impl().window);
    if (!s || area.x < 0 || area.y < 0 || area.x + area.w > s->w || area.y + area.h > s->h)
      return false;
    const auto* from = static_cast<const uint8_t*>(s->pixels) +
                       static_cast<size_t>(area.y) * s->pitch +
                       static_cast<size_t>(area.x) * s->format->BytesPerPixel;
    return SDL_ConvertPixels(area.w, area.h, s->format->format, from, s->pitch,
                             SDL_PIXELFORMAT_RGBA32, rgba.data(), area.w * 4) == 0;
  }
  void mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = 0;
    e.button.x = x;
    e.button.y = y;
    e.button.windowID = SDL_GetWindowID(window->impl().window);
    push(e);
  }
  void windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.windowID = SDL_GetWindowID(window->impl().window);
    push(e);
  }

  static XvfbServer* server;
  std::unique_ptr<Window> window;
  PointerState pointer;
};
XvfbServer* RealWindow::server = nullptr;

TEST_F(RealWindow, DrawsAFrameAndTheScreenSizeIsTheDrawingArea) {
  EXPECT_EQ(window->drawingSize(), (PixelSize{540, 960}));
  EXPECT_EQ(application::screenWidth(), 540);
  EXPECT_EQ(application::screenHeight(), 960);
  World world;
  auto* cam = Node::create("Cam")->addComponent<Camera>();
  cam->setBackgroundColor({0, 0, 0, 1});
  SpriteLibrary::global().addBitmap("w", solid(8, 8, {1, 1, 1, 1}), {0.5f, 0.5f}, 8);
  auto* s = Node::create("S")->addComponent<SpriteRenderer>();
  s->setSprite("w");
  s->setColor({0, 1, 0, 1});
  auto renderer = Renderer::createForWindow(*window);
  renderer->renderFrame(world);
  EXPECT_EQ(renderer->lastFrame(), nullptr) << "a window does not read back";
  auto shot = renderer->capture(world);
  ASSERT_TRUE(shot) << "screenshots come from the same drawing code offscreen";
  EXPECT_EQ(shot->width(), 540);
  EXPECT_TRUE(near(at(*shot, 270, 480), {0, 1, 0, 1}));
  SpriteLibrary::global().clear();
}

TEST_F(RealWindow, MouseButtonBecomesThePointerWithTheOriginAtTheBottomLeft) {
  mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
  window->pump(pointer);
  EXPECT_TRUE(pointer.pressedThisFrame);
  EXPECT_TRUE(pointer.held);
  EXPECT_FALSE(pointer.releasedThisFrame);
  EXPECT_EQ(pointer.screenPosition, (Vec2{100, 760}));
  window->pump(pointer);
  EXPECT_FALSE(pointer.pressedThisFrame) << "pressed lasts one frame";
  EXPECT_TRUE(pointer.held);
  mouse(SDL_MOUSEBUTTONUP, 300, 900);
  window->pump(pointer);
  EXPECT_TRUE(pointer.releasedThisFrame);
  EXPECT_FALSE(pointer.held);
  EXPECT_EQ(pointer.screenPosition, (Vec2{300, 60}));
  mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
  mouse(SDL_MOUSEBUTTONUP, 10, 10);
  window->pump(pointer);
  EXPECT_TRUE(pointer.pressedThisFrame && pointer.releasedThisFrame)
      << "a quick click inside one frame reports both";
  EXPECT_FALSE(pointer.held);
}

TEST_F(RealWindow, FirstTouchIsThePointerAndOtherFingersAreIgnored) {
  auto finger = [&](Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    push(e);
  };
  finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
  finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);
  window->pump(pointer);
  EXPECT_TRUE(pointer.pressedThisFrame);
  EXPECT_EQ(pointer.screenPosition, (Vec2{270, 720}));
  finger(SDL_FINGERUP, 8, 0.9f, 0.9f);
  finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
  window->pump(pointer);
  EXPECT_TRUE(pointer.held) << "the second finger's release is not the pointer's";
  EXPECT_EQ(pointer.screenPosition, (Vec2{270, 480}));
  finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
  window->pump(pointer);
  EXPECT_TRUE(pointer.releasedThisFrame);
}

TEST_F(RealWindow, AQueuePumpKeepsEveryChangeInItsOrder) {
  mouse(SDL_MOUSEBUTTONDOWN, 100, 200);
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 120;
  motion.motion.y = 240;
  push(motion);
  mouse(SDL_MOUSEBUTTONUP, 140, 280);
  PointerQueue queue;
  window->pump(queue);
  ASSERT_EQ(queue.waiting(), 3u) << "one pump read the press, the move and the release";
  PointerState p;
  queue.applyNext(p);
  EXPECT_TRUE(p.pressedThisFrame);
  EXPECT_EQ(p.screenPosition, (Vec2{100, 760}));
  queue.applyNext(p);
  EXPECT_TRUE(p.held);
  EXPECT_EQ(p.screenPosition, (Vec2{120, 720}));
  queue.applyNext(p);
  EXPECT_TRUE(p.releasedThisFrame);
  EXPECT_EQ(p.screenPosition, (Vec2{140, 680}));
}

TEST_F(RealWindow, EscapeAndThePhonesBackKeyAreTheBackKey) {
  for (SDL_Keycode key : {SDLK_ESCAPE, SDLK_AC_BACK}) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = key;
    e.key.windowID = SDL_GetWindowID(window->impl().window);
    push(e);
    EXPECT_TRUE(window->pump(pointer).back) << key;
    EXPECT_FALSE(window->pump(pointer).back) << "once a press";
  }
  SDL_Event other{};
  other.type = SDL_KEYDOWN;
  other.key.keysym.sym = SDLK_SPACE;
  push(other);
  EXPECT_FALSE(window->pump(pointer).back);
}

TEST_F(RealWindow, FocusAndMinimiseReportPauseAndResumeOnceEach) {
  windowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_EQ(window->pump(pointer).paused, std::optional<bool>(true));
  windowEvent(SDL_WINDOWEVENT_MINIMIZED);
  EXPECT_EQ(window->pump(pointer).paused, std::nullopt) << "already paused";
  windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_EQ(window->pump(pointer).paused, std::nullopt) << "still minimised";
  windowEvent(SDL_WINDOWEVENT_RESTORED);
  EXPECT_EQ(window->pump(pointer).paused, std::optional<bool>(false));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit);
  EXPECT_TRUE(window->pump(pointer).quit);
}

TEST_F(RealWindow, ResizingToLandscapeShowsTheWidestPortraitAreaWithBars) {
  SDL_SetWindowSize(window->impl().window, 1000, 960);
  bool resized = false;
  for (int i = 0; i < 100 && !resized; ++i) {
    resized = window->pump(pointer).resized;
    SDL_Delay(10);
  }
  ASSERT_TRUE(resized);
  EXPECT_EQ(window->outputSize(), (PixelSize{1000, 960}));
  EXPECT_EQ(window->drawingSize(), (PixelSize{720, 960})) << "3:4 between bars";
  EXPECT_EQ(application::screenWidth(), 720);
  mouse(SDL_MOUSEBUTTONDOWN, 140, 0);
  window->pump(pointer);
  EXPECT_EQ(pointer.screenPosition, (Vec2{0, 960})) << "positions are in the drawing area";
}

TEST_F(RealWindow, TheDrawingSizeIsToldOnceBeforeTheWindowIsMadeAndIsTheSizeItGets) {
  // Portrait, and landscape (drawn with bars at the sides).
  for (PixelSize asked : {PixelSize{540, 960}, PixelSize{900, 500}}) {
    SCOPED_TRACE(std::to_string(asked.width) + "x" + std::to_string(asked.height));
    window.reset();
    std::vector<PixelSize> told;
    WindowOptions options{"test", asked.width, asked.height, false, true};
    options.sizeChosen = [&](int width, int height) { told.push_back({width, height}); };
    window = Window::open(options);
    ASSERT_TRUE(window);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0], window->drawingSize());
  }
}

// A scene of drawings a window and a screenshot draw alike: a picture at its own size and the
// same mirrored both ways (copied texel for pixel), plain colour enlarged, tinted translucent,
// and turned.
void addEveryKindOfDrawing() {
  auto& library = SpriteLibrary::global();
  ASSERT_TRUE(library.addPng("halves", halvesPng(96, 48, kRed, kBlue), {0.5f, 0.5f}, 96));
  library.addBitmap("dot", solid(8, 8, kWhite), {0.5f, 0.5f}, 8);
  auto add = [](const char* sprite, Vec3 at, auto&& set) {
    auto* s = Node::create(sprite)->addComponent<SpriteRenderer>();
    s->setSprite(sprite);
    s->node()->setLocalPosition(at);
    set(*s);
  };
  add("halves", {-1.3f, 3.1f, 0}, [](SpriteRenderer&) {});
  add("halves", {1.2f, 3.1f, 0}, [](SpriteRenderer& s) {
    s.setFlipX(true);
    s.setFlipY(true);
  });
  add("dot", {0, 0, 0}, [](SpriteRenderer& s) { s.setColor({0, 1, 0, 0.5f}); });
  add("dot", {0, -2.4f, 0}, [](SpriteRenderer& s) {
    s.setColor(kBlue);
    s.node()->setLocalEulerAngles({0, 0, 30});
  });
}

// Pixels of the window and of a frame in memory that differ by more than one step in a channel.
int differingPixels(const std::vector<uint8_t>& shown, const Bitmap& frame) {
  const std::vector<uint8_t>& want = frame.pixels();
  int differ = 0;
  for (size_t i = 0; i < want.size(); i += 4)
    for (size_t k = 0; k < 3; ++k)
      if (std::abs(int(shown[i + k]) - int(want[i + k])) > 1) {
        ++differ;
        break;
      }
  return differ;
}

TEST_F(RealWindow, AnXvfbDisplayRendersNothingDirectlySoItsWindowsUseOurRasteriser) {
  // Xvfb has no direct rendering: its GL is software on any machine.
  EXPECT_TRUE(detail::indirectXDisplay(window->impl().window));
  EXPECT_TRUE(detail::onlySoftwareGl(window->impl().window));
  EXPECT_EQ(window->impl().renderer, nullptr) << "the window chose our rasteriser";
}

TEST_F(RealWindow, OurRasteriserShowsTheScreenshotsFrameInTheWindowBetweenBlackBars) {
  // The window drawn by our rasteriser shows the frame a screenshot takes (the same drawing code
  // in memory) pixel for pixel, in a portrait window and in a landscape one between black bars.
  ASSERT_NO_FATAL_FAILURE(openSurfaceWindow());
  ASSERT_EQ(window->impl().renderer, nullptr) << "no SDL renderer, nor its GL";
  World world;
  Node::create("Cam")->addComponent<Camera>()->setBackgroundColor({0.2f, 0.3f, 0.4f, 1});
  addEveryKindOfDrawing();
  auto renderer = Renderer::createForWindow(*window);
  EXPECT_EQ(renderer->backend().name(), "window (surface)");
  std::vector<uint8_t> shown;
  for (PixelSize size : {PixelSize{540, 960}, PixelSize{1000, 960}}) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    if (window->outputSize() != size) {
      SDL_SetWindowSize(window->impl().window, size.width, size.height);
      bool resized = false;
      for (int i = 0; i < 100 && !resized; ++i) {
        resized = window->pump(pointer).resized;
        SDL_Delay(10);
      }
      ASSERT_TRUE(resized);
    }
    PixelSize drawn = window->drawingSize();
    int barWidth = (size.width - drawn.width) / 2;
    renderer->renderFrame(world);
    auto shot = renderer->capture(world);
    ASSERT_TRUE(shot);
    ASSERT_EQ((PixelSize{shot->width(), shot->height()}), drawn);
    ASSERT_TRUE(readShown({barWidth, 0, drawn.width, drawn.height}, shown));
    EXPECT_EQ(differingPixels(shown, *shot), 0);
    if (barWidth > 0) {
      std::vector<uint8_t> bars, right;
      ASSERT_TRUE(readShown({0, 0, barWidth, size.height}, bars));
      ASSERT_TRUE(readShown({barWidth + drawn.width, 0, barWidth, size.height}, right));
      bars.insert(bars.end(), right.begin(), right.end());
      for (size_t i = 0; i < bars.size(); i += 4)
        ASSERT_EQ(bars[i] | bars[i + 1] | bars[i + 2], 0) << "bars are black, pixel " << i / 4;
      mouse(SDL_MOUSEBUTTONDOWN, barWidth, 0);
      window->pump(pointer);
      EXPECT_EQ(pointer.screenPosition, (Vec2{0, float(drawn.height)}))
          << "the pointer is in the drawing area";
    }
  }
  SpriteLibrary::global().clear();
}

TEST_F(RealWindow, OurRasteriserShowsTheBackgroundWhereverAFrameDoesNotCoverItOpaque) {
  // Frames of one 540x960 picture over a green background, after a frame that left the window
  // red: what the picture leaves uncovered or shows through shows the green, never the red.
  ASSERT_NO_FATAL_FAILURE(openSurfaceWindow());
  auto renderer = Renderer::createForWindow(*window);
  RenderBackend& backend = renderer->backend();
  auto red = solid(540, 960, kRed);
  auto holed = solid(540, 960, kRed);
  holed->setPixel(270, 480, {1, 0, 0, 0});  // row 480 from the top
  struct Case {
    const char* what;
    std::shared_ptr<Bitmap> picture;  // null: nothing drawn
    float x;                          // the picture's left edge
    Color tint;
    SDL_Rect probe;  // (from the top left)
    Color shown;
  };
  const Case cases[] = {
      {"all of it covered", red, 0, kWhite, {270, 480, 1, 1}, kRed},
      {"nothing drawn", nullptr, 0, kWhite, {270, 480, 1, 1}, kGreen},
      {"a column left uncovered", red, 1, kWhite, {0, 0, 1, 960}, kGreen},
      {"drawn translucent", red, 0, {1, 1, 1, 0.5f}, {270, 480, 1, 1}, {0.5f, 0.5f, 0, 1}},
      {"a clear texel", holed, 0, kWhite, {270, 480, 1, 1}, kGreen},
      {"tinted", red, 0, {0.5f, 1, 1, 1}, {100, 100, 1, 1}, {0.5f, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    backend.begin(kBlue);  // a frame that leaves the window red
    {
      Painter painter(backend);
      painter.quad(red, {540, 0, 0, 0, 960, 0}, kWhite);
    }
    backend.end();
    backend.begin(kGreen);
    if (c.picture) {
      Painter painter(backend);
      painter.quad(c.picture, {540, 0, c.x, 0, 960, 0}, c.tint);
    }
    backend.end();
    std::vector<uint8_t> shown;
    ASSERT_TRUE(readShown(c.probe, shown));
    for (size_t i = 0; i < shown.size(); i += 4) {
      Color got{shown[i] / 255.f, shown[i + 1] / 255.f, shown[i + 2] / 255.f, 1};
      ASSERT_TRUE(near(got, c.shown)) << "pixel " << i / 4;
    }
  }
}

TEST_F(RealWindow, OurRasteriserFiltersTurnedPicturesInTheWindowAsAGpuDoes) {
  // A picture of a red and a blue texel turned 30 degrees: between the texels' centres the
  // window mixes them (the four nearest texels of each pixel), a screenshot takes one texel a
  // pixel.
  ASSERT_NO_FATAL_FAILURE(openSurfaceWindow());
  World world;
  Node::create("Cam")->addComponent<Camera>()->setBackgroundColor({0, 0, 0, 1});
  auto sheet = std::make_shared<Bitmap>(2, 1);
  sheet->setPixel(0, 0, kRed);
  sheet->setPixel(1, 0, kBlue);
  SpriteLibrary::global().addBitmap("halves", sheet, {0.5f, 0.5f}, 2.0f / 3);
  auto* s = Node::create("S")->addComponent<SpriteRenderer>();
  s->setSprite("halves");
  s->node()->setLocalEulerAngles({0, 0, 30});
  auto renderer = Renderer::createForWindow(*window);
  renderer->renderFrame(world);
  std::vector<uint8_t> shown;
  ASSERT_TRUE(readShown({0, 0, 540, 960}, shown));
  auto shot = renderer->capture(world);
  ASSERT_TRUE(shot);
  auto mixed = [](const uint8_t* p) { return p[0] >= 64 && p[2] >= 64 && p[0] + p[2] >= 240; };
  int inWindow = 0, inShot = 0;
  for (size_t i = 0; i < shown.size(); i += 4) {
    inWindow += mixed(&shown[i]);
    inShot += mixed(&shot->pixels()[i]);
  }
  // The picture is 3 x 1.5 units, 288 x 144 pixels: its middle quarter is well mixed.
  EXPECT_GE(inWindow, 144 * 60) << "the texels mix between their centres";
  EXPECT_EQ(inShot, 0) << "a screenshot keeps each texel whole";
  SpriteLibrary::global().clear();
}

// A checkerboard of single texels, 96 texels at 288 a unit: in a 540x960 window (96 pixels a
// unit) a 32-pixel square at (254, 464). Sampled, a pixel shows one texel (black or white); from
// a texture of exactly the drawn size each pixel is the mean of its 3x3 texels (4 or 5 white of
// 9: grey).
void addBoard() {
  Bitmap board(96, 96);
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 96; ++x)
      board.setPixel(x, y, (x + y) % 2 ? Color{1, 1, 1, 1} : Color{0, 0, 0, 1});
  ASSERT_TRUE(SpriteLibrary::global().addPng("board", png::encode(board), {0.5f, 0.5f}, 288));
}

// How many pixels of the board's square are grey in the window's last frame (-1: unreadable).
int boardGreys(SDL_Renderer* sdl) {
  std::vector<uint8_t> rgba(32 * 32 * 4);
  SDL_Rect area{254, 464, 32, 32};
  if (SDL_RenderReadPixels(sdl, &area, SDL_PIXELFORMAT_RGBA32, rgba.data(), 32 * 4) != 0) return -1;
  int greys = 0;
  for (size_t i = 0; i < rgba.size(); i += 4)
    greys += rgba[i] >= 100 && rgba[i] <= 155 && rgba[i] == rgba[i + 1] && rgba[i + 3] == 255;
  return greys;
}

// Frames until every pixel of the board is grey (at most 300, a few ms apart); the greys then.
int framesUntilAveraged(Renderer& renderer, World& world, SDL_Renderer* sdl) {
  int greys = 0;
  for (int frame = 0; frame < 300 && greys < 32 * 32; ++frame) {
    renderer.renderFrame(world);
    greys = boardGreys(sdl);
    SDL_Delay(5);
  }
  return greys;
}

TEST_F(RealWindow, APictureDrawnSmallerAtOneSizeIsShownWithItsAreaAveraged) {
  // Drawn at a third of its size for a few frames, the window draws it from a texture of exactly
  // that size. The software renderer, whose frame can be read back.
  window.reset();
  WindowOptions options{"test", 540, 960, false, true};
  window = Window::open(options);
  ASSERT_TRUE(window);
  World world;
  Node::create("Cam")->addComponent<Camera>()->setBackgroundColor({1, 0, 0, 1});
  addBoard();
  Node::create("S")->addComponent<SpriteRenderer>()->setSprite("board");
  auto renderer = Renderer::createForWindow(*window);
  SDL_Renderer* sdl = window->impl().renderer;
  renderer->renderFrame(world);
  EXPECT_LT(boardGreys(sdl), 32 * 32 / 2) << "the first frames sample the picture";
  EXPECT_EQ(framesUntilAveraged(*renderer, world, sdl), 32 * 32)
      << "every pixel of the drawn square averages its texels";
  std::vector<uint8_t> outside(4);
  SDL_Rect left{253, 470, 1, 1};
  ASSERT_EQ(SDL_RenderReadPixels(sdl, &left, SDL_PIXELFORMAT_RGBA32, outside.data(), 4), 0);
  EXPECT_EQ(outside, (std::vector<uint8_t>{255, 0, 0, 255})) << "and nothing past its edge";
  SpriteLibrary::global().clear();
}

TEST_F(RealWindow, RegionsOfAPictureDrawnAtSteadySizesAreCopiedFromTexturesOfThoseSizes) {
  // One picture, two regions drawn in one batch: its 96x96 checkerboard of single texels at a
  // third of its size, and its last two columns (black, then white) one row high, four times
  // wider and taller. After a few frames each is copied from a texture of its own drawn size:
  // the checkerboard turns grey on every pixel (3x3 texels averaged), the two texels spread
  // into a ramp that holds black and white at its ends, with nothing of the checkerboard next
  // to them mixed in. SDL's software and GL renderers, and ours into the window's surface.
  constexpr int kBoard = 96;
  auto sheet = std::make_shared<Bitmap>(kBoard + 2, kBoard);
  for (int y = 0; y < kBoard; ++y) {
    for (int x = 0; x < kBoard; ++x)
      sheet->setPixel(x, y, (x + y) % 2 ? Color{1, 1, 1, 1} : Color{0, 0, 0, 1});
    sheet->setPixel(kBoard, y, {0, 0, 0, 1});
    sheet->setPixel(kBoard + 1, y, {1, 1, 1, 1});
  }
  std::vector<uint8_t> pixels = sheet->pixels();
  sheet->setRefill([pixels](std::vector<uint8_t>& out) {
    out = pixels;
    return true;
  });
  const float edge = float(kBoard) / (kBoard + 2);
  const std::vector<int> ramp{0, 0, 32, 96, 159, 223, 255, 255};
  struct Drawing {
    const char* name;
    bool software;
    WindowDrawing drawing;
  };
  for (Drawing d : {Drawing{"SDL software", true, WindowDrawing::automatic},
                    Drawing{"GL", false, WindowDrawing::gl},
                    Drawing{"our rasteriser", false, WindowDrawing::surface}}) {
    SCOPED_TRACE(d.name);
    window.reset();
    WindowOptions options{"test", 540, 960, false, d.software};
    options.drawing = d.drawing;
    window = Window::open(options);
    ASSERT_TRUE(window);
    auto renderer = Renderer::createForWindow(*window);
    RenderBackend& backend = renderer->backend();
    int greys = 0;
    std::vector<int> reds(ramp.size() * 4, -1);
    Color clearColour{1, 0, 0, 1};
    std::vector<uint8_t> left(4);
    auto frame = [&] {
      backend.begin(clearColour);
      int top = backend.size().height;
      {
        Painter painter(backend);
        painter.quad(sheet, {32, 0, 100, 0, 32, 500}, {1, 1, 1, 1}, {0, 0, edge, 1});
        painter.quad(sheet, {8, 0, 300, 0, 4, 500}, {1, 1, 1, 1}, {edge, 0, 1, 1.0f / kBoard});
      }
      std::vector<uint8_t> board(32 * 32 * 4), spread(8 * 4 * 4);
      SDL_Rect boardArea{100, top - 532, 32, 32}, spreadArea{300, top - 504, 8, 4};
      SDL_Rect leftOfBoard{99, top - 520, 1, 1};
      // SDL's renderers read back before the frame is shown, ours from the window once it is.
      bool own = !window->impl().renderer;
      if (own) backend.end();
      if (!readShown(boardArea, board) || !readShown(spreadArea, spread) ||
          !readShown(leftOfBoard, left))
        ADD_FAILURE() << SDL_GetError();
      if (!own) backend.end();
      greys = 0;
      for (size_t i = 0; i < board.size(); i += 4)
        greys +=
            board[i] >= 100 && board[i] <= 155 && board[i] == board[i + 1] && board[i + 3] == 255;
      for (size_t i = 0; i < reds.size(); ++i) reds[i] = spread[i * 4];
    };
    auto rampShown = [&] {
      for (size_t i = 0; i < reds.size(); ++i)
        if (std::abs(reds[i] - ramp[i % ramp.size()]) > 1) return false;
      return true;
    };
    frame();
    EXPECT_LT(greys, 32 * 32 / 2) << "the first frames sample the picture";
    for (int f = 0; f < 300 && (greys < 32 * 32 || !rampShown()); ++f) {
      frame();
      SDL_Delay(5);
    }
    EXPECT_EQ(greys, 32 * 32) << "every pixel of the checkerboard averages its texels";
    EXPECT_TRUE(rampShown()) << "each of the four rows of the ramp";
    EXPECT_EQ(left, (std::vector<uint8_t>{255, 0, 0, 255})) << "and nothing past the edge";
  }
}

TEST_F(RealWindow, APictureDrawnSeveralTimesAFrameWaitsAsManyFramesForItsAveragedTexture) {
  // Three copies on one spot, each its own draw (another picture drawn between them, away from
  // the board): three draws a frame count as one frame at that size, so two frames, however far
  // apart, still sample the picture.
  window.reset();
  WindowOptions options{"test", 540, 960, false, true};
  window = Window::open(options);
  ASSERT_TRUE(window);
  World world;
  Node::create("Cam")->addComponent<Camera>();
  addBoard();
  ASSERT_TRUE(SpriteLibrary::global().addPng("dot", png::encode(*solid(4, 4, {0, 1, 0, 1}))));
  for (const char* name : {"A", "B", "C"}) {
    Node::create(name)->addComponent<SpriteRenderer>()->setSprite("board");
    Node* dot = Node::create(std::string("dot ") + name);
    dot->addComponent<SpriteRenderer>()->setSprite("dot");
    dot->setLocalPosition({-2, -3, 0});
  }
  auto renderer = Renderer::createForWindow(*window);
  SDL_Renderer* sdl = window->impl().renderer;
  renderer->renderFrame(world);
  SDL_Delay(300);  // time for a texture begun in the first frame to be made
  renderer->renderFrame(world);
  EXPECT_LT(boardGreys(sdl), 32 * 32 / 2) << "two frames sample the picture";
  EXPECT_EQ(framesUntilAveraged(*renderer, world, sdl), 32 * 32) << "later ones average it";
  SpriteLibrary::global().clear();
}

}  // namespace
}  // namespace fl::test
