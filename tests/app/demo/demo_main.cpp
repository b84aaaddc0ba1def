// flushline_demo: the game binary that also knows the demo scene's component types, for the
// tests of the runner itself (headless scripts, dumps, screenshots) on content/demo.
#include "app/game_main.h"
#include "tests/app/demo/demo_components.h"

int main(int argc, char** argv) {
  return fl::app::gameMain(argc, argv, fl::test::registerDemoComponents);
}
