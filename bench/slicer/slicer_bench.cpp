// The slicer's costs: splitting a 24-sided outline, and one swipe across 50 sliceable nodes
// (pieces made with their copies, colliders and textured polygons).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/world.h"
#include "engine/physics/body_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/application.h"
#include "engine/render/bitmap.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"
#include "engine/slicer/ear_clipping.h"
#include "engine/slicer/polygon_math.h"
#include "engine/slicer/polygon_split.h"
#include "engine/slicer/sliceable.h"
#include "engine/slicer/slicer_controller.h"

namespace {

void SplitCircleOutline(benchmark::State& state) {
  // The outline is made once, outside the loop, so only the split is timed.
  fl::polygon::Outline circle = fl::polygon::circle({0, 0}, 1, 24);
  float y = 0;
  for (auto _ : state) {
    // y climbs to just above 0.8 and then restarts at -0.8. The ends at x = -2 and 2 lie outside
    // the unit circle, and the chord stays near enough to the centre to cut it each time.
    y = y > 0.8f ? -0.8f : y + 0.01f;  // a different chord each time
    auto r = fl::polygon::split(circle, {-2, y - 0.3f}, {2, y + 0.3f});
    benchmark::DoNotOptimize(r.pieces.data());
  }
}
BENCHMARK(SplitCircleOutline);

void TriangulateCircleHalf(benchmark::State& state) {
  // The cut at y = 0.1 is made once; the loop times only the triangulation of the first piece.
  auto halves = fl::polygon::split(fl::polygon::circle({0, 0}, 1, 24), {-2, 0.1f}, {2, 0.1f});
  std::vector<int> indices;
  for (auto _ : state) {
    fl::polygon::triangulate(halves.pieces[0], indices);
    benchmark::DoNotOptimize(indices.data());
  }
}
BENCHMARK(TriangulateCircleHalf);

/// 50 round sliceables in a row; one swipe along the row cuts them all.
void SwipeAcrossFiftySliceables(benchmark::State& state) {
  fl::application::setScreenSize(200, 400);
  auto bitmap = std::make_shared<fl::Bitmap>(64, 64);
  bitmap->fill({1, 0, 0, 1});
  // 64 pixels at 64 per unit make the disc one unit wide, which matches the collider radius of
  // 0.5.
  fl::SpriteLibrary::global().addBitmap("disc", bitmap, {0.5f, 0.5f}, 64);
  for (auto _ : state) {
    // Slicing uses up the discs, so each iteration needs a new world, built while the clock is
    // stopped.
    state.PauseTiming();
    auto world = std::make_unique<fl::World>();
    fl::PhysicsWorld::install(*world);
    fl::Node::create("Camera")->addComponent<fl::Camera>();
    auto* controller = fl::Node::create("Cuts")->addComponent<fl::SlicerController>();
    for (int i = 0; i < 50; ++i) {
      fl::Node* n = fl::Node::create("Disc");
      // Discs one unit wide at 1.2 spacing leave gaps of 0.2; the centres run from 0 to 58.8.
      n->setPosition({float(i) * 1.2f, 0});
      n->addComponent<fl::SpriteRenderer>()->setSprite("disc");
      n->addComponent<fl::Body2D>()->setGravityScale(0);
      n->addComponent<fl::CircleCollider2D>()->setRadius(0.5f);
      n->addComponent<fl::Sliceable>();
    }
    state.ResumeTiming();
    // The swipe starts left of the first disc and ends right of the last, and stays within 0.1 of
    // the row's centre line, so it crosses all 50.
    int cut = controller->sliceAlong({-1, 0.1f}, {61, -0.1f});
    benchmark::DoNotOptimize(cut);
    state.PauseTiming();
    // A swipe that cut fewer discs would time less work, so it is reported as an error.
    if (cut != 50) state.SkipWithError("the swipe did not cut every disc");
    // The world is torn down before the clock resumes, which keeps its destruction out of the
    // result.
    world.reset();
    state.ResumeTiming();
  }
  fl::SpriteLibrary::global().clear();
}
BENCHMARK(SwipeAcrossFiftySliceables)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
