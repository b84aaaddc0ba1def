#include "app/runner.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <future>
#include <limits>
#include <mutex>
#include <sstream>

#include "app/dump.h"
#include "app/engine_setup.h"
#include "app/kit_setup.h"
#include "app/product.h"
#include "engine/audio/sdl_audio_backend.h"
#include "engine/core/log.h"
#include "engine/core/node_template.h"
#include "engine/core/number_text.h"
#include "engine/core/startup_trace.h"
#include "engine/core/world.h"
#include "engine/net/web_transport.h"
#include "engine/platform/application.h"
#include "engine/render/camera.h"
#include "engine/render/frame_pacer.h"
#include "engine/render/renderer.h"
#include "engine/render/window.h"
#include "engine/storage/data_folder.h"
#include "engine/storage/stored_settings.h"
#include "engine/time/random.h"
#include "engine/ui/ui_driver.h"
#include "engine/ui/ui_layer.h"
#include "game/screens/ui_manager.h"
#include "game/shell/assets_bundle_manager.h"
#include "game/shell/test_scene.h"
#include "kit/platform/platform_profile.h"

namespace fl::app {

namespace {
constexpr const char* kNoDisplay =
    "No display to open the window on: run with --headless, or under a display (DISPLAY, "
    "WAYLAND_DISPLAY, or SDL_VIDEODRIVER for another video driver).";

// A window needs a display server, or a video driver the user chose.
bool displayAvailable() {
#ifdef __EMSCRIPTEN__
  return true;  // the page's canvas
#endif
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* v = std::getenv(name);
    if (v && *v) return true;
  }
  return false;
}

std::optional<std::string> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
}  // namespace

Runner::Runner(Options options) : options_(std::move(options)) {}
Runner::~Runner() = default;

World& Runner::world() {
  return *world_;
}

bool Runner::setUp() {
  application::setProductName(kProductName);
  application::setProductFolder(kProductFolder);
  application::setHeadless(options_.headless);
  application::setScreenSize(options_.screenWidth, options_.screenHeight);
  if (!options_.lang.empty()) application::setSystemLanguage(options_.lang);
  const kit::PlatformProfile* platform = kit::platformProfileNamed(options_.platform);
  if (!platform) platform = &kit::platformProfile(RuntimePlatform::Editor);
  application::setPlatform(platform->platform);
  if (!options_.dataDir.empty()) application::setDataDir(options_.dataDir);
  setUpAudio();
  startup_trace::mark("audio opened");
  random::seed(options_.seed.value_or(1));
  StoredSettings& settings = StoredSettings::open(dataFolder());
  for (const PresetSetting& p : options_.settings) {
    if (p.type == PresetSetting::Type::Int)
      settings.setInt(p.key, parseWhole(p.value).value_or(0));
    else if (p.type == PresetSetting::Type::Float)
      settings.setFloat(p.key, parseDecimal(p.value).value_or(0));
    else
      settings.setString(p.key, p.value);
  }
  flushline::AssetsBundleManager::setLoadFromWeb(platform->bundlesFromWeb);
  if (!options_.assetUrl.empty()) flushline::AssetsBundleManager::setWebLoadPath(options_.assetUrl);
  startup_trace::mark("settings opened");
  world_ = std::make_unique<World>();
  installSystems(*world_);
  setUpUiDriver();
  startup_trace::mark("world and systems");
  if (!setUpKit(options_, *world_)) return false;
  startup_trace::mark("service kit");

  if (!options_.scriptFile.empty()) {
    auto text = readFile(options_.scriptFile);
    auto parsed = text ? parseScript(*text, options_.scriptFile) : std::nullopt;
    if (!parsed) {
      log::error("Cannot run the script " + options_.scriptFile + ".");
      return false;
    }
    script_ = std::move(*parsed);
  }

  std::string scenePath = options_.scene;
  if (scenePath.empty()) {
    log::error("No first scene given.");
    return false;
  }
  auto text = readFile(scenePath);
  if (!text) {
    log::error("Cannot read the first scene " + scenePath + ".");
    return false;
  }
  auto scene = NodeTemplate::parse(*text, scenePath);
  if (!scene) return false;
  startup_trace::mark("first scene read");
  firstScene_ = scene;
  flushline::TestScene::firstSceneLoader = [this] { reloadFirstScene_ = true; };
  scene->loadAsScene();
  startup_trace::mark("first scene loaded");
  return true;
}

void Runner::setUpAudio() {
  // A window run is heard through the mixer; a headless run plays every clip silently, frame
  // for frame as the window would.
  if (audioInstalled_) return;
  if (options_.headless)
    log::info("audio: headless run, playing silently (null backend)");
  else
    audio::installSdlBackend();
}

void Runner::reloadIfAsked() {
  if (!reloadFirstScene_ || !firstScene_) return;
  reloadFirstScene_ = false;
  firstScene_->loadAsScene();
}

bool Runner::writeFile(const std::string& file, const std::string& text) const {
  // Dumps carry the stored settings (the device id among them): owner only, also when the file
  // was there before with a wider mode.
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  bool ok = fd >= 0 && ::fchmod(fd, 0600) == 0;
  for (size_t at = 0; ok && at < text.size();) {
    ssize_t n = ::write(fd, text.data() + at, text.size() - at);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    at += ok ? size_t(n) : 0;
  }
  if (fd >= 0 && ::close(fd) != 0) ok = false;
  if (!ok) log::error("Cannot write " + file + ".");
  return ok;
}

void Runner::setUpUiDriver() {
  ui_.click = [](const std::string& path) {
    auto r = ui::clickButton(path);
    if (!r) log::error("Script click " + path + ": " + r.error);
    return r.ok;
  };
  ui_.press = [](const std::string& handler) {
    auto r = ui::pressHandler(handler);
    if (!r) log::error("Script press " + handler + ": " + r.error);
    return r.ok;
  };
  ui_.worldToScreen = [](Vec2 world) {
    Camera* cam = Camera::main();
    return cam ? cam->worldToScreen(Vec3(world)) : world;
  };
  ui_.screenshot = [this](const std::string& file) {
    if (!renderer_) {
      renderer_ = Renderer::createOffscreen(options_.screenWidth, options_.screenHeight);
      if (!renderer_) return false;
      ui::attach(*renderer_);
    }
    return renderer_->saveScreenshot(*world_, file);
  };
}

std::string Runner::dump() const {
  std::vector<DumpSetting> settings;
  for (const StoredSetting& s : StoredSettings::current().all()) {
    std::string value = s.text();
    if (s.type() == SettingType::String) value = quoteJson(value);
    settings.push_back({s.key, std::string(settingTypeName(s.type())), value});
  }
  return dumpScene(*world_, settings);
}

void Runner::applyEvents(size_t& next, long frame, bool& quit, bool freshPointer) {
  PointerState& p = world_->pointer();
  if (freshPointer) p.newFrame();  // headless: nothing else writes the pointer
  while (next < script_.events.size() && script_.events[next].frame <= frame) {
    const ScriptEvent& e = script_.events[next++];
    switch (e.kind) {
      case ScriptEvent::Kind::Pointer: {
        Vec2 pos = e.position;
        if (e.worldSpace) {
          if (!ui_.worldToScreen) {
            log::error("Script pointer in world units needs a camera; event skipped.");
            break;
          }
          pos = ui_.worldToScreen(pos);
        }
        if (e.phase == ScriptEvent::Phase::Down)
          p.press(pos);
        else if (e.phase == ScriptEvent::Phase::Up)
          p.release(pos);
        else
          p.moveTo(pos);
        break;
      }
      case ScriptEvent::Kind::Click:
        if (!ui_.click)
          log::error("Script click needs the UI: " + e.argument);
        else
          ui_.click(e.argument);
        break;
      case ScriptEvent::Kind::Press:
        if (!ui_.press)
          log::error("Script press needs the UI: " + e.argument);
        else
          ui_.press(e.argument);
        break;
      case ScriptEvent::Kind::Dump:
      case ScriptEvent::Kind::Screenshot:
        break;  // after the frame
      case ScriptEvent::Kind::Quit:
        quit = true;
        break;
    }
  }
}

void Runner::afterFrame(size_t& next, long frame) {
  while (next < script_.events.size() && script_.events[next].frame <= frame) {
    const ScriptEvent& e = script_.events[next++];
    if (e.kind == ScriptEvent::Kind::Dump) {
      writeFile(e.argument, dump());
    } else if (e.kind == ScriptEvent::Kind::Screenshot) {
      if (!ui_.screenshot)
        log::error("Screenshots need the renderer: " + e.argument);
      else
        ui_.screenshot(e.argument);
    }
  }
}

void Runner::waitForWebTransfers() {
  // Headless frames take no time, so an answer from the network would arrive after however
  // many frames the machine happened to run meanwhile. Waiting here makes every transfer end
  // between the frame that started it and the next one, whose input stage delivers it; each
  // transfer has its own time-outs, the bound only guards against a transport that hangs.
  auto transport = WebTransport::current();
  if (transport->activeTransfers() == 0) return;
  if (!transport->pollUntilIdle(kWebWaitSeconds))
    log::error("Web transfers still running after " + std::to_string(int(kWebWaitSeconds)) +
               " s; the headless run goes on without them.");
}

int Runner::runHeadless() {
  // Frame N's input events apply before its step, its dumps and screenshots after it.
  size_t next = 0, after = 0;
  bool quit = false;
  long frame = 0;
  long lastEventFrame = script_.events.empty() ? 0 : script_.events.back().frame;
  // The frame after the last event; an event at the largest frame number keeps that number.
  long afterLast =
      lastEventFrame < std::numeric_limits<long>::max() ? lastEventFrame + 1 : lastEventFrame;
  long limit = options_.frames.value_or(options_.scriptFile.empty() ? 600 : afterLast);
  // What start-up sent (the first downloads) has its answer before the first frame, as every
  // later transfer has before the frame after the one that started it.
  waitForWebTransfers();
  while (!quit && frame < limit) {
    ++frame;
    applyEvents(next, frame, quit, true);
    world_->step(FrameClock::kFixedStep);
    if (frame == 1) {
      startup_trace::mark("first frame stepped");
      startup_trace::report();
    }
    reloadIfAsked();
    afterFrame(after, frame);
    waitForWebTransfers();
  }
  if (!options_.dumpOnExit.empty()) writeFile(options_.dumpOnExit, dump());
  log::info("Headless run ended after " + std::to_string(frame) + " frames.");
  return 0;
}

void Runner::decodeFirstPictures() {
  auto prepass = Renderer::createPrepass(options_.screenWidth, options_.screenHeight);
  ui::attach(*prepass);
  prepass->renderFrame(*world_);
  startup_trace::mark("first pictures decoded");
}

void Runner::halveFirstPictures(int width, int height) {
  // For the window's drawing size (it may be shrunk to fit the display, so the prepass that
  // decoded them drew at another): the first frame's large pictures that it shows well under
  // their size are halved on several threads, so that its first frame only uploads them.
  application::setScreenSize(width, height);
  auto prepass = Renderer::createPrepass(width, height);
  ui::attach(*prepass);
  prepass->renderFrame(*world_);
  startup_trace::mark("first pictures halved");
}

int Runner::runWindow() {
  // Three things at once: the sound device opens on a thread of its own, the game data loads
  // and the first frame's pictures decode on another, and this thread opens the window (SDL
  // wants its windows on the main thread). The first frame waits for the data, not the sound:
  // what plays meanwhile starts once the device is open.
  audio::installSdlBackendInBackground();
  audioInstalled_ = true;
  // The window tells its drawing size early in its opening; the loading thread halves the first
  // frame's large pictures for that size while the window's renderer is still being made.
  auto drawing = std::make_shared<std::promise<PixelSize>>();
  auto told = std::make_shared<std::once_flag>();
  auto tell = [drawing, told](PixelSize size) {
    std::call_once(*told, [&] { drawing->set_value(size); });
  };
  PixelSize halvedFor;
  auto loading =
      std::async(std::launch::async, [this, &halvedFor, chosen = drawing->get_future().share()] {
        if (!setUp()) return false;
        decodeFirstPictures();
        PixelSize size = chosen.get();
        if (size.width > 0 && size.height > 0) {
          halveFirstPictures(size.width, size.height);
          halvedFor = size;
        }
        return true;
      });
  WindowOptions wo;
  wo.width = options_.screenWidth;
  wo.height = options_.screenHeight;
  wo.title = application::productName();
  wo.setsScreenSize = false;  // the loading thread reads it; set below, before every step
  wo.drawing = options_.renderer == "gl"        ? WindowDrawing::gl
               : options_.renderer == "surface" ? WindowDrawing::surface
                                                : WindowDrawing::automatic;
  wo.sizeChosen = [tell](int width, int height) { tell({width, height}); };
  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
  {
    startup_trace::Span trace("window opening");
    window = Window::open(wo);
    tell({});  // no window: the loading thread does not wait for one
    if (window) renderer = Renderer::createForWindow(*window);
  }
  bool loaded = loading.get();
  startup_trace::mark("window opened and data loaded");
  if (!loaded) return 1;
  if (!window) {
    log::error(kNoDisplay);
    return 2;
  }
  if (!renderer) return 1;
  renderer_ = std::move(renderer);
  ui::attach(*renderer_);
  // Drawn at another size than the window first told (a display that scales it), the first
  // pictures are halved again for the size it has.
  if (PixelSize drawn = window->drawingSize(); drawn != halvedFor)
    halveFirstPictures(drawn.width, drawn.height);
  ui_.screenshot = [this](const std::string& file) {
    return renderer_->saveScreenshot(*world_, file);
  };
  FramePacer pacer(60);
  long frame = 0;
  size_t next = 0, after = 0;
  bool quit = false;
  for (;;) {
    WindowEvents events = window->pump(world_->pointer());
    if (events.quit || quit) break;
    // A script also drives the window (its pointer events replace the mouse on their frames).
    if (!script_.events.empty()) applyEvents(next, frame + 1, quit, false);
    if (events.paused) world_->setApplicationPaused(*events.paused);
    if (events.back && !world_->applicationPaused()) flushline::UIManager::PressBackOfRunningGame();
    PixelSize size = window->drawingSize();
    application::setScreenSize(size.width, size.height);
    if (!world_->applicationPaused()) {
      world_->step(FrameClock::kFixedStep);
      if (frame == 0) startup_trace::mark("first frame stepped");
      renderer_->renderFrame(*world_);
      if (frame == 0) {
        startup_trace::mark("first frame drawn and presented");
        startup_trace::report();
      }
      reloadIfAsked();
    }
    ++frame;
    afterFrame(after, frame);
    if (options_.frames && frame >= *options_.frames) break;
    pacer.wait();
  }
  if (!options_.dumpOnExit.empty()) writeFile(options_.dumpOnExit, dump());
  renderer_.reset();  // its textures belong to the window's renderer, which goes next
  return 0;
}

int Runner::run() {
  // The kit's statics hold nodes and timers of this world: they go while it still exists.
  struct ForgetKit {
    ~ForgetKit() {
      flushline::TestScene::firstSceneLoader = nullptr;
      tearDownKit();
    }
  } forget;
  if (!options_.headless && !displayAvailable()) {
    log::error(kNoDisplay);
    return 2;
  }
  if (options_.headless) return setUp() ? runHeadless() : 1;
#ifdef __EMSCRIPTEN__
  return setUp() ? runBrowser() : 1;
#else
  return runWindow();  // sets up alongside opening the window
#endif
}

}  // namespace fl::app
