// Levels played in a booted game: the input is installed as level 1 of both modes, the game
// boots from its first scene, starts the level (draw-path or cut mode by the input's size),
// plays a few seconds with a swipe across the playfield, and goes back to the menu.
#include <fstream>

#include "fuzz/fuzz_support.h"
#include "game/screens/game_ui.h"
#include "tests/support/booted_game.h"

namespace {
namespace fs = std::filesystem;

// A resources folder like the built one, whose level 1 of each mode is the input.
fs::path levelResources() {
  static fs::path root = [] {
    fs::path r = fl::fuzz::scratch("level") / "resources";
    fs::path built = fs::path(FLUSHLINE_BINARY_DIR) / "resources";
    fs::create_directories(r / "Prefabs/Levels/pvp");
    fs::create_directories(r / "Prefabs/Levels/pve");
    for (const char* part : {"Fonts", "LmConfig", "kit", "xml"})
      if (fs::exists(built / part)) fs::create_directory_symlink(built / part, r / part);
    return r;
  }();
  return root;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fl::fuzz::quietLog();
  fl::fuzz::useGameBuild();
  fs::path res = levelResources();
  for (const char* mode : {"pvp", "pve"})
    std::ofstream(res / "Prefabs/Levels" / mode / "Level1.json", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  fl::Resources::setRoot(res.string());  // forgets the levels cached by the last input
  fl::test::BootedGame game("flushline-fuzz-level-data");
  bool started = size % 2 ? game.startCut(1) : game.startDrawPath(1);
  if (!started) return 0;
  game.finger.step(20);
  game.finger.swipe({-3, 4}, {3, -4}, 8);
  game.finger.step(30);
  if (auto* ui = static_cast<flushline::GameUI*>(game.ui->gameUI.get())) ui->BtnBack();
  game.finger.step(2);
  return 0;
}
