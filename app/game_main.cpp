#include "app/game_main.h"

#include <cstdlib>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/engine_setup.h"
#include "app/game_data.h"
#include "app/options.h"
#include "app/product.h"
#include "app/runner.h"
#include "engine/core/startup_trace.h"

namespace fl::app {

int gameMain(int argc, char** argv, void (*registerMore)()) {
#ifdef __GLIBC__
  // Large blocks (decoded pictures, freed once a window holds them as textures) go back to the
  // system when freed, instead of staying in the allocator's heaps of the threads that made them.
  mallopt(M_MMAP_THRESHOLD, 256 << 10);
#endif
  Options options;
  if (auto code = parseOptions(argc, argv, options)) return *code;
  startup_trace::enable(options.traceStartup);
  startup_trace::mark("process start and options");
  std::string data = findGameData(options.gameData, executablePath(argv[0]), kProductFolder);
  if (data.empty()) return 1;
  useGameData(data);
  if (options.scene.empty()) options.scene = firstScenePath(data);
  registerAllComponents();
  if (registerMore) registerMore();
  startup_trace::mark("components registered");
  Runner runner(std::move(options));
  return runner.run();
}

}  // namespace fl::app
