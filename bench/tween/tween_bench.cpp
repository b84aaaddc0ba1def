// 10,000 concurrent tweens stepped once per frame (1/60 s), ours and tweeny's side by side with
// the floor of each workload (plain arrays of floats stepped in a loop, no tween library):
// node moves (2 s, out-quad, back and forth forever) written into nodes, plain floats written
// into an array, and tweens started and run to their end in one frame. Each iteration is one
// frame of all tweens.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

// clang-format off
#include <cstdint>  // tweeny's headers need it before them with this compiler
#include <tweeny/tweeny.h>
// clang-format on

#include "engine/core/world.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_system.h"

namespace fl {
namespace {

constexpr int kTweens = 10'000;
constexpr int32_t kMicrosPerFrame = 16'667;  // tweeny steps in its own duration units
constexpr uint32_t kTweenMicros = 2'000'000;

constexpr float kStep = 1.0f / 60;

/// The eased progress of the floors (out-quad).
inline float outQuad(float t) {
  return 1 - (1 - t) * (1 - t);
}

/// The floor's back-and-forth clock: progress in 0..1 moving by `dir` a frame.
struct FloorClock {
  std::vector<float> t, dir;
  explicit FloorClock(float duration) : t(kTweens, 0.0f), dir(kTweens, kStep / duration) {}
  /// Steps tween i and returns its eased progress.
  float step(int i) {
    float p = t[i] + dir[i];
    if (p >= 1) {
      p = 1;
      dir[i] = -dir[i];
    } else if (p <= 0) {
      p = 0;
      dir[i] = -dir[i];
    }
    t[i] = p;
    return outQuad(p);
  }
};

FrameClock frameClock() {
  FrameClock clock;
  clock.deltaTime = clock.unscaledDeltaTime = FrameClock::kFixedStep;
  return clock;
}

/// A world with kTweens nodes under one parent, spread along x.
struct Scene {
  World world;
  std::vector<Node*> nodes;
  Scene() {
    Node* parent = Node::create("Parent");
    nodes.reserve(kTweens);
    for (int i = 0; i < kTweens; ++i) {
      Node* n = Node::create("N", parent);
      n->setLocalPosition({i * 0.01f, 0, 0});
      nodes.push_back(n);
    }
  }
};

void OursNodeMoves(benchmark::State& state) {
  Scene scene;
  for (Node* n : scene.nodes)
    Tween::moveLocal(n, n->localPosition() + Vec3{3, 4, 0}, 2).setLoops(-1, LoopType::Yoyo);
  TweenSystem& system = TweenSystem::of(scene.world);
  FrameClock clock = frameClock();
  for (auto _ : state) system.step(clock);
  benchmark::DoNotOptimize(scene.nodes.back()->localPosition());
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(OursNodeMoves)->Unit(benchmark::kMicrosecond);

void TweenyNodeMoves(benchmark::State& state) {
  Scene scene;
  using Move = tweeny::tween<float, float, float>;
  std::vector<Move> moves;
  moves.reserve(kTweens);
  for (Node* n : scene.nodes) {
    Vec3 p = n->localPosition();
    moves.push_back(tweeny::from(p.x, p.y, p.z)
                        .to(p.x + 3, p.y + 4, p.z)
                        .during(kTweenMicros)
                        .via(tweeny::easing::quadraticOut));
  }
  for (auto _ : state) {
    for (int i = 0; i < kTweens; ++i) {
      Move& m = moves[i];
      auto v = m.step(kMicrosPerFrame);
      scene.nodes[i]->setLocalPosition({v[0], v[1], v[2]});
      float p = m.progress();
      if (p >= 1.0f)
        m.backward();
      else if (p <= 0.0f)
        m.forward();
    }
  }
  benchmark::DoNotOptimize(scene.nodes.back()->localPosition());
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(TweenyNodeMoves)->Unit(benchmark::kMicrosecond);

void FloorNodeMoves(benchmark::State& state) {
  Scene scene;
  std::vector<Vec3> from, change(kTweens, Vec3{3, 4, 0});
  for (Node* n : scene.nodes) from.push_back(n->localPosition());
  FloorClock clock(2);
  for (auto _ : state) {
    for (int i = 0; i < kTweens; ++i) {
      float e = clock.step(i);
      scene.nodes[i]->setLocalPosition(from[i] + change[i] * e);
    }
  }
  benchmark::DoNotOptimize(scene.nodes.back()->localPosition());
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(FloorNodeMoves)->Unit(benchmark::kMicrosecond);

void OursFloats(benchmark::State& state) {
  World world;
  std::vector<float> values(kTweens, 0.0f);
  for (int i = 0; i < kTweens; ++i) {
    float* v = &values[i];
    Tween::to([v] { return *v; }, [v](float x) { *v = x; }, 1.0f + i, 2)
        .setLoops(-1, LoopType::Yoyo);
  }
  TweenSystem& system = TweenSystem::of(world);
  FrameClock clock = frameClock();
  for (auto _ : state) system.step(clock);
  benchmark::DoNotOptimize(values.data());
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(OursFloats)->Unit(benchmark::kMicrosecond);

void TweenyFloats(benchmark::State& state) {
  std::vector<float> values(kTweens, 0.0f);
  std::vector<tweeny::tween<float>> tweens;
  tweens.reserve(kTweens);
  for (int i = 0; i < kTweens; ++i)
    tweens.push_back(
        tweeny::from(0.0f).to(1.0f + i).during(kTweenMicros).via(tweeny::easing::quadraticOut));
  for (auto _ : state) {
    for (int i = 0; i < kTweens; ++i) {
      auto& t = tweens[i];
      values[i] = t.step(kMicrosPerFrame);
      float p = t.progress();
      if (p >= 1.0f)
        t.backward();
      else if (p <= 0.0f)
        t.forward();
    }
  }
  benchmark::DoNotOptimize(values.data());
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(TweenyFloats)->Unit(benchmark::kMicrosecond);

void FloorFloats(benchmark::State& state) {
  std::vector<float> values(kTweens, 0.0f), change(kTweens);
  for (int i = 0; i < kTweens; ++i) change[i] = 1.0f + i;
  FloorClock clock(2);
  for (auto _ : state) {
    for (int i = 0; i < kTweens; ++i) values[i] = change[i] * clock.step(i);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(values.data());
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(FloorFloats)->Unit(benchmark::kMicrosecond);

// Starting 10,000 one-frame tweens and running them to their end: the cost of short-lived
// tweens such as delays.
void OursStartAndFinish(benchmark::State& state) {
  World world;
  std::vector<float> values(kTweens, 0.0f);
  TweenSystem& system = TweenSystem::of(world);
  FrameClock clock = frameClock();
  for (auto _ : state) {
    for (int i = 0; i < kTweens; ++i) {
      float* v = &values[i];
      Tween::to([v] { return *v; }, [v](float x) { *v = x; }, 1, 0);
    }
    system.step(clock);
  }
  benchmark::DoNotOptimize(values.data());
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(OursStartAndFinish)->Unit(benchmark::kMicrosecond);

void TweenyStartAndFinish(benchmark::State& state) {
  std::vector<float> values(kTweens, 0.0f);
  std::vector<tweeny::tween<float>> tweens;
  tweens.reserve(kTweens);
  for (auto _ : state) {
    for (int i = 0; i < kTweens; ++i) tweens.push_back(tweeny::from(values[i]).to(1.0f).during(1));
    for (int i = 0; i < kTweens; ++i) values[i] = tweens[i].step(kMicrosPerFrame);
    tweens.clear();
  }
  benchmark::DoNotOptimize(values.data());
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(TweenyStartAndFinish)->Unit(benchmark::kMicrosecond);

void FloorStartAndFinish(benchmark::State& state) {
  struct Plain {
    float* value;
    float from, to, duration, time;
  };
  std::vector<float> values(kTweens, 0.0f);
  std::vector<Plain> tweens;
  tweens.reserve(kTweens);
  for (auto _ : state) {
    for (int i = 0; i < kTweens; ++i) tweens.push_back({&values[i], values[i], 1.0f, 0, 0});
    for (Plain& p : tweens) {
      p.time += kStep;
      *p.value = p.time >= p.duration ? p.to : p.from + (p.to - p.from) * (p.time / p.duration);
    }
    tweens.clear();
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(values.data());
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(FloorStartAndFinish)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fl
