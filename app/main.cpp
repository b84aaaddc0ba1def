// flushline: the game's command line (see README for the options).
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

int main(int argc, char** argv) {
#ifdef __GLIBC__
  // Large blocks (decoded pictures, freed once a window holds them as textures) go back to the
  // system when freed, instead of staying in the allocator's heaps of the threads that made them.
  mallopt(M_MMAP_THRESHOLD, 256 << 10);
#endif
  fl::app::Options options;
  if (auto code = fl::app::parseOptions(argc, argv, options)) return *code;
  fl::startup_trace::enable(options.traceStartup);
  fl::startup_trace::mark("process start and options");
  std::string data = fl::app::findGameData(options.gameData, fl::app::executablePath(argv[0]),
                                           fl::app::kProductFolder);
  if (data.empty()) return 1;
  fl::app::useGameData(data);
  if (options.scene.empty()) options.scene = fl::app::firstScenePath(data);
  fl::app::registerAllComponents();
  fl::startup_trace::mark("components registered");
  fl::app::Runner runner(std::move(options));
  return runner.run();
}
