// flushline: the game's command line (see README for the options).
#include "app/game_main.h"

int main(int argc, char** argv) {
  return fl::app::gameMain(argc, argv);
}
