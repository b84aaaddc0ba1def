// One frame of many updating components, and instantiating a large template.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/node_template.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"

namespace fl {
namespace {

// Times the node tree with Google Benchmark: one step of a world whose nodes each carry a small
// moving component, then building a 500-node tree from a parsed template, and copying such a tree.
// Nodes are created without naming a world, so each benchmark declares its World first. The setup
// stays outside the timed loops.
struct Mover : Component {
  FL_COMPONENT(Mover)
  void update() override {
    Vec3 p = node()->localPosition();
    p.x += 0.01f;
    node()->setLocalPosition(p);
  }
};

void BM_FrameOf10000UpdatingNodes(benchmark::State& state) {
  World world;
  Node* root = Node::create("Root");
  for (int i = 0; i < 100; ++i) {
    Node* group = Node::create("G" + std::to_string(i), root);
    for (int k = 0; k < 100; ++k) Node::create("N", group)->addComponent<Mover>();
  }
  for (auto _ : state) world.step(1 / 60.f);
  // 100 groups of 100 movers give 10000 updates a step, so the reported rate counts node updates,
  // not frames.
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_FrameOf10000UpdatingNodes)->Unit(benchmark::kMicrosecond);

// The count includes the root: 500 gives "Big" and its children N0 to N498.
std::string bigTemplate(int nodes) {
  std::string s = R"({"name":"Big","children":[)";
  for (int i = 0; i < nodes - 1; ++i) {
    if (i) s += ",";
    s += R"({"name":"N)" + std::to_string(i) +
         R"(","position":[1,2,0],"components":[{"type":"Mover"}]})";
  }
  return s + "]}";
}

void BM_Instantiate500NodeTemplate(benchmark::State& state) {
  // The template names its component only by the string "Mover", so the type is registered before
  // parsing.
  registry::add<Mover>();
  World world;
  auto t = NodeTemplate::parse(bigTemplate(500), "big");
  for (auto _ : state) {
    Node* n = t->instantiate();
    Node::destroy(n);
    // Removal is inside the loop, so the figure covers building and destroying.
    world.flushDestroyed();
  }
}
BENCHMARK(BM_Instantiate500NodeTemplate)->Unit(benchmark::kMicrosecond);

void BM_Copy500NodeTree(benchmark::State& state) {
  registry::add<Mover>();
  World world;
  auto t = NodeTemplate::parse(bigTemplate(500), "big");
  Node* original = t->instantiate();
  original->setActive(false);
  for (auto _ : state) {
    Node* n = Node::instantiate(original);
    Node::destroy(n);
    world.flushDestroyed();
  }
}
BENCHMARK(BM_Copy500NodeTree)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fl

BENCHMARK_MAIN();
