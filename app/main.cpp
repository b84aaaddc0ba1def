// flushline: the game's command line (see README for the options).
#include "app/engine_setup.h"
#include "app/options.h"
#include "app/runner.h"

int main(int argc, char** argv) {
  fl::app::Options options;
  if (auto code = fl::app::parseOptions(argc, argv, options)) return *code;
  if (options.scene.empty()) options.scene = FLUSHLINE_DEFAULT_SCENE;
  fl::app::registerAllComponents();
  fl::app::Runner runner(std::move(options));
  return runner.run();
}
