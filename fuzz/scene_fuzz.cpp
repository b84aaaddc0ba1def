// Scene data and node templates: parsed, instantiated with every component type of the game
// and the kit registered, and stepped a few frames (awake, start and update run).
#include "app/engine_setup.h"
#include "engine/core/node_template.h"
#include "engine/core/world.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fl::fuzz::quietLog();
  static bool registered = [] {
    fl::app::registerAllComponents();
    return true;
  }();
  (void)registered;
  auto tpl = fl::NodeTemplate::parse(fl::fuzz::text(data, size), "fuzz.json");
  if (!tpl) return 0;
  fl::World world;
  fl::app::installSystems(world);
  tpl->instantiate();
  tpl->instantiate(nullptr, false);
  for (int i = 0; i < 3; ++i) world.step(fl::FrameClock::kFixedStep);
  return 0;
}
