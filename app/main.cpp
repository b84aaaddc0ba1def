// flushline: the game's command line (see README for the options).
#include "app/engine_setup.h"
#include "app/game_data.h"
#include "app/options.h"
#include "app/product.h"
#include "app/runner.h"
#include "engine/core/startup_trace.h"

int main(int argc, char** argv) {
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
