// The peers' benchmark scene, in our engine and raw (Box2D + SDL2) in the same program, in turn:
// a window of 800x600 at 30 pixels a metre, gravity 10, a static floor 25 x 1 m and two walls
// 1 x 18 m, 200 dynamic boxes of 0.5 m (density 1, friction 0.3) in a grid of 20 x 10, sleeping
// off, one 1/60 s step a frame with 8 velocity and 3 position iterations, each box drawn as a
// 15 px sprite of one 32 x 32 texture (filtered linearly on both sides), no vsync, 600 frames.
//
//   peer_scene [--no-draw] [--cold] [--paced] [--frames N] [--rounds R]
//
// --cold writes over 32 MiB between frames, outside the timed steps, so that each step starts
// with cold caches as it does after a frame was drawn; with --no-draw it shows headless what the
// drawing costs the physics. --paced holds both sides to 60 frames a second, as the game's
// window holds its own; frame_ms leaves the waits out, cpu_ms then also shows what a frame
// costs after a wait (threads woken, caches cold), as it does in the game.
//
// Prints, per side, the medians over the rounds of the mean milliseconds a frame (cpu_ms: the
// processor time of the whole process a frame, every thread of it, the rasteriser's too):
//   RESULT peer_scene frame_ms=... physics_ms=... render_ms=... cpu_ms=...
//   RESULT peer_scene_raw frame_ms=... physics_ms=... render_ms=... cpu_ms=...
//   RESULT peer_scene_ratio frame=... physics=...
//   RESULT peer_scene_ratio_range frame=LOW-HIGH physics=LOW-HIGH   (the rounds' own ratios)
// Needs a display (run under Xvfb).
#include <SDL.h>
#include <box2d/box2d.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/body_2d.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/application.h"
#include "engine/render/bitmap.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/window.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr float kPixelsPerMetre = 30;
constexpr float kGravity = 10;
constexpr float kBox = 0.5f;     // metres
constexpr float kDrawnBox = 15;  // pixels
constexpr float kStep = 1.0f / 60;

using Clock = std::chrono::steady_clock;
double ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

struct Result {
  double frame = 0, physics = 0, render = 0;  // mean ms a frame
  double cpu = 0;                             // mean ms of processor time a frame
  std::vector<b2Vec2> ends;                   // where the boxes ended, the peers' metres
};

/// Processor time of the whole process so far (all its threads), in ms.
double processCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

/// Box centres of the grid, in the peers' metres (y grows downwards).
std::vector<b2Vec2> gridCentres() {
  std::vector<b2Vec2> out;
  for (int row = 0; row < 10; ++row)
    for (int col = 0; col < 20; ++col)
      out.push_back({3.0f + 0.8f * col + (row % 2 ? 0.2f : 0), 2.0f + 0.8f * row});
  return out;
}

/// The 32 x 32 picture of a box: a light square with a dark rim, as RGBA bytes.
std::vector<uint8_t> boxPicture() {
  std::vector<uint8_t> px(32 * 32 * 4);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      bool rim = x < 2 || y < 2 || x > 29 || y > 29;
      uint8_t* p = &px[(y * 32 + x) * 4];
      p[0] = rim ? 40 : 230;
      p[1] = rim ? 60 : 160;
      p[2] = rim ? 90 : 60;
      p[3] = 255;
    }
  return px;
}

/// Set by --paced.
bool paced = false;
/// With --paced, sleeps until the frame after `due` is due (from now when behind) and moves
/// `due` on; returns the time that took, which no figure counts.
Clock::duration pace(Clock::time_point& due) {
  if (!paced) return {};
  Clock::time_point t = Clock::now();
  due = std::max(
      due + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kStep)), t);
  std::this_thread::sleep_until(due);
  return Clock::now() - t;
}

// --- raw Box2D + SDL2 ---------------------------------------------------------------------

/// What --cold writes over between frames.
std::vector<uint8_t>* coldBuffer = nullptr;
/// Writes over it; returns the time that took, which no figure counts.
Clock::duration chill() {
  if (!coldBuffer) return {};
  Clock::time_point t = Clock::now();
  for (size_t i = 0; i < coldBuffer->size(); i += 64) (*coldBuffer)[i] += 1;
  return Clock::now() - t;
}

Result runRaw(int frames, bool draw) {
  b2World world({0, kGravity});
  world.SetAllowSleeping(false);
  auto addStatic = [&](float x, float y, float w, float h) {
    b2BodyDef def;
    def.position.Set(x, y);
    b2PolygonShape shape;
    shape.SetAsBox(w / 2, h / 2);
    world.CreateBody(&def)->CreateFixture(&shape, 0);
  };
  addStatic(13.333f, 19, 25, 1);
  addStatic(1.333f, 9.5f, 1, 18);
  addStatic(25.333f, 9.5f, 1, 18);
  std::vector<b2Body*> boxes;
  for (b2Vec2 c : gridCentres()) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = c;
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape shape;
    shape.SetAsBox(kBox / 2, kBox / 2);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = 1;
    fixture.friction = 0.3f;
    body->CreateFixture(&fixture);
    boxes.push_back(body);
  }
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  if (draw) {
    window = SDL_CreateWindow("peer scene (raw)", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              kWidth, kHeight, 0);
    renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) {
      std::fprintf(stderr, "peer_scene: no window: %s\n", SDL_GetError());
      return {};
    }
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 32, 32);
    auto px = boxPicture();
    SDL_UpdateTexture(texture, nullptr, px.data(), 32 * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // Filtered as our window filters every texture: the same picture (32 texels shown over 15
    // pixels), and the same work for the rasteriser.
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  }
  Clock::duration physics{}, render{}, chilled{}, waited{};
  double cpuStart = processCpuMs();
  Clock::time_point start = Clock::now(), due = start;
  for (int f = 0; f < frames; ++f) {
    chilled += chill();
    waited += pace(due);
    Clock::time_point t0 = Clock::now();
    if (draw) {  // events are read where ours reads them: before the step
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
      }
    }
    world.Step(kStep, 8, 3);
    Clock::time_point t1 = Clock::now();
    physics += t1 - t0;
    if (!draw) continue;
    SDL_SetRenderDrawColor(renderer, 48, 77, 120, 255);
    SDL_RenderClear(renderer);
    for (b2Body* b : boxes) {
      b2Vec2 p = b->GetPosition();
      SDL_FRect dst{p.x * kPixelsPerMetre - kDrawnBox / 2, p.y * kPixelsPerMetre - kDrawnBox / 2,
                    kDrawnBox, kDrawnBox};
      SDL_RenderCopyExF(renderer, texture, nullptr, &dst, b->GetAngle() * 180 / b2_pi, nullptr,
                        SDL_FLIP_NONE);
    }
    SDL_RenderPresent(renderer);
    render += Clock::now() - t1;
  }
  double total = ms(Clock::now() - start - chilled - waited);
  double cpu = processCpuMs() - cpuStart - ms(chilled);
  std::vector<b2Vec2> ends;
  for (b2Body* b : boxes) ends.push_back(b->GetPosition());
  if (texture) SDL_DestroyTexture(texture);
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  return {total / frames, ms(physics) / frames, ms(render) / frames, cpu / frames, std::move(ends)};
}

// --- our engine ---------------------------------------------------------------------------

Result runOurs(int frames, bool draw) {
  fl::World world;
  fl::PhysicsWorld::install(world)->setGravity({0, -kGravity});
  // Our y grows upwards, the peers' downwards. The scene is turned half a turn (both axes
  // negated, drawn mirrored left to right): negation is exact in floating point and keeps every
  // polygon's winding, so Box2D computes the very numbers of the raw side. A mirror in y alone
  // (y = 20 - peer's y) rounds differently; the pile then falls another way, and Box2D's work
  // over 600 frames differs by up to 2.5% from the raw side's.
  auto flip = [](float x, float y) { return fl::Vec3{-x, -y, 0}; };
  auto addStatic = [&](float x, float y, float w, float h) {
    fl::Node* n = fl::Node::create("Wall");
    n->setPosition(flip(x, y));
    auto* collider = n->addComponent<fl::BoxCollider2D>();
    collider->setSize({w, h});
    collider->setFriction(0.2f);  // Box2D's default, which the raw side's walls have
  };
  addStatic(13.333f, 19, 25, 1);
  addStatic(1.333f, 9.5f, 1, 18);
  addStatic(25.333f, 9.5f, 1, 18);
  auto picture = std::make_shared<fl::Bitmap>(32, 32);
  auto px = boxPicture();
  std::memcpy(picture->mutablePixels().data(), px.data(), px.size());
  // 32 pixels over 0.5 m: the sprite is one box, drawn 15 px at 30 px a metre.
  fl::SpriteLibrary::global().addBitmap("box", picture, {0.5f, 0.5f}, 32 / kBox);
  std::vector<fl::Node*> boxes;
  for (b2Vec2 c : gridCentres()) {
    fl::Node* n = fl::Node::create("Box");
    boxes.push_back(n);
    n->setPosition(flip(c.x, c.y));
    auto* collider = n->addComponent<fl::BoxCollider2D>();
    collider->setSize({kBox, kBox});
    collider->setFriction(0.3f);
    auto* body = n->addComponent<fl::Body2D>();
    body->setMass(kBox * kBox);  // density 1
    body->setAngularDamping(0);
    n->addComponent<fl::SpriteRenderer>()->setSprite("box");
  }
  std::unique_ptr<fl::Window> window;
  std::unique_ptr<fl::Renderer> renderer;
  if (draw) {
    fl::WindowOptions options;
    options.title = "peer scene (ours)";
    options.width = kWidth;
    options.height = kHeight;
    options.vsync = false;
    options.anyShape = true;
    // Both sides through SDL's GL renderer, so that the scene compares the engines, not two
    // ways of filling pixels.
    options.drawing = fl::WindowDrawing::gl;
    window = fl::Window::open(options);
    if (!window) return {};
    renderer = fl::Renderer::createForWindow(*window);
    fl::PixelSize size = window->drawingSize();
    fl::application::setScreenSize(size.width, size.height);
    auto* cam = fl::Node::create("Main Camera")->addComponent<fl::Camera>();
    cam->node()->setPosition({-kWidth / kPixelsPerMetre / 2, -kHeight / kPixelsPerMetre / 2, -10});
    cam->setOrthographicSize(kHeight / kPixelsPerMetre / 2);
    cam->setBackgroundColor({48 / 255.f, 77 / 255.f, 120 / 255.f, 1});
  }
  Clock::duration physics{}, render{}, chilled{}, waited{};
  double cpuStart = processCpuMs();
  Clock::time_point start = Clock::now(), due = start;
  for (int f = 0; f < frames; ++f) {
    chilled += chill();
    waited += pace(due);
    Clock::time_point t0 = Clock::now();
    if (window) window->pump(world.pointer());
    world.step(fl::FrameClock::kFixedStep);
    Clock::time_point t1 = Clock::now();
    physics += t1 - t0;
    if (!renderer) continue;
    renderer->renderFrame(world);
    render += Clock::now() - t1;
  }
  double total = ms(Clock::now() - start - chilled - waited);
  double cpu = processCpuMs() - cpuStart - ms(chilled);
  std::vector<b2Vec2> ends;
  for (fl::Node* n : boxes) ends.push_back({-n->position().x, -n->position().y});
  renderer.reset();
  window.reset();
  fl::SpriteLibrary::global().clear();
  return {total / frames, ms(physics) / frames, ms(render) / frames, cpu / frames, std::move(ends)};
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

void print(const char* name, const std::vector<Result>& rs) {
  std::vector<double> f, p, r, c;
  for (const Result& x : rs) {
    f.push_back(x.frame);
    p.push_back(x.physics);
    r.push_back(x.render);
    c.push_back(x.cpu);
  }
  std::printf("RESULT %s frame_ms=%.3f physics_ms=%.3f render_ms=%.3f cpu_ms=%.3f\n", name,
              median(f), median(p), median(r), median(c));
}

}  // namespace

int main(int argc, char** argv) {
  bool draw = true;
  int frames = 600, rounds = 5;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--no-draw")
      draw = false;
    else if (a == "--cold")
      coldBuffer = new std::vector<uint8_t>(32u << 20);
    else if (a == "--paced")
      paced = true;
    else if (a == "--frames" && i + 1 < argc)
      frames = std::max(1, std::atoi(argv[++i]));
    else if (a == "--rounds" && i + 1 < argc)
      rounds = std::max(1, std::atoi(argv[++i]));
    else {
      std::fprintf(stderr,
                   "usage: peer_scene [--no-draw] [--cold] [--paced] [--frames N] [--rounds R]\n");
      return 2;
    }
  }
  if (draw && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "peer_scene: no video device: %s\n", SDL_GetError());
    return 1;
  }
  fl::application::setHeadless(!draw);
  std::vector<Result> ours, raw;
  for (int r = 0; r < rounds; ++r) {  // in turn, so both see the same machine load
    raw.push_back(runRaw(frames, draw));
    ours.push_back(runOurs(frames, draw));
  }
  print("peer_scene", ours);
  print("peer_scene_raw", raw);
  std::vector<double> fr, pr;
  for (int r = 0; r < rounds; ++r) {
    fr.push_back(raw[r].frame > 0 ? ours[r].frame / raw[r].frame : 0);
    pr.push_back(raw[r].physics > 0 ? ours[r].physics / raw[r].physics : 0);
  }
  std::printf("RESULT peer_scene_ratio frame=%.2f physics=%.2f\n", median(fr), median(pr));
  // How far the rounds spread: a loaded machine moves single rounds by several per cent.
  auto [frLow, frHigh] = std::minmax_element(fr.begin(), fr.end());
  auto [prLow, prHigh] = std::minmax_element(pr.begin(), pr.end());
  std::printf("RESULT peer_scene_ratio_range frame=%.2f-%.2f physics=%.2f-%.2f\n", *frLow, *frHigh,
              *prLow, *prHigh);
  // Both sides simulate the same numbers: the boxes end where the raw side's do.
  float apart = 0;
  for (size_t i = 0; i < ours[0].ends.size() && i < raw[0].ends.size(); ++i)
    apart = std::max(apart, (ours[0].ends[i] - raw[0].ends[i]).Length());
  if (ours[0].ends.size() != raw[0].ends.size() || apart > 0)
    std::printf("peer_scene: the two sides' boxes ended up to %g m apart\n", apart);
  else
    std::printf("peer_scene: both sides' boxes ended at the same places\n");
  return 0;
}
