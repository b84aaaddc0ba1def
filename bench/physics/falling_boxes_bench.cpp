// 200 boxes dropped in a heap onto a ground, stepped for 600 frames (10 s at 60 frames a second).
#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "engine/physics/body_2d.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/physics_world.h"

namespace {

// Times a pile of tilted boxes falling through a fixed number of physics steps. Each iteration
// builds its own world and scene with the clock paused, so every run starts from the same
// undisturbed grid and only the stepping counts.
void buildScene(int boxes) {
  fl::Node* ground = fl::Node::create("Ground");
  ground->addComponent<fl::BoxCollider2D>()->setSize({40, 1});
  for (int i = 0; i < boxes; ++i) {
    fl::Node* n = fl::Node::create("Box");
    // Rows of 20: box 25 is column 5, row 1, at x = 5 * 1.1 - 10.5 = -5 and y = 3.2.
    n->setPosition({float(i % 20) * 1.1f - 10.5f, 2.0f + float(i / 20) * 1.2f});
    n->setLocalEulerAngles({0, 0, float(i % 7) * 5});
    n->addComponent<fl::BoxCollider2D>()->setSize({1, 1});
    n->addComponent<fl::Body2D>();
  }
}

void FallingBoxes(benchmark::State& state) {
  const int boxes = int(state.range(0));
  const int frames = int(state.range(1));
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<fl::World>();
    fl::PhysicsWorld::install(*world);
    buildScene(boxes);
    state.ResumeTiming();
    for (int f = 0; f < frames; ++f) world->step(fl::FrameClock::kFixedStep);
    state.PauseTiming();
    // The world is torn down while paused, before the next iteration creates another.
    world.reset();
    state.ResumeTiming();
  }
  // Inverted rate, so time per frame: 300 ms for 600 frames shows as 500 us.
  state.counters["frame_us"] = benchmark::Counter(
      double(frames) * double(state.iterations()),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}
BENCHMARK(FallingBoxes)->Args({200, 600})->Unit(benchmark::kMillisecond);

}  // namespace
