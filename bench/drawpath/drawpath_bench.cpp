// One frame of the game (physics, walks, tweens, no drawing) while every character of the
// busiest draw-path level walks its hint line. The busiest level is the one with the most
// characters, then the most obstacles, among the levels the content holds.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/drawpath/pvp_game_control.h"
#include "game/screens/game_ui.h"
#include "game/screens/ui_manager.h"
#include "game/shell/game_manager.h"
#include "tests/support/booted_game.h"
#include "tests/support/played_game.h"

namespace {

namespace fs = std::filesystem;
using namespace flushline;

size_t countOf(const std::string& text, const std::string& word) {
  size_t n = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
  return n;
}

/// The level with the most characters, then the most obstacles.
int busiestLevel() {
  int best = 1;
  std::pair<size_t, size_t> bestScore{0, 0};
  for (int n = 1; n <= fl::test::shippedLevelCount("pvp"); ++n) {
    std::string text = fl::test::readText(fl::test::shippedLevelPath("pvp", n));
    std::pair<size_t, size_t> score{countOf(text, "\"chara_"), countOf(text, "\"zhangAi\"")};
    if (score > bestScore) {
      bestScore = score;
      best = n;
    }
  }
  return best;
}

struct Game : fl::test::BootedGame {
  explicit Game(int level) : BootedGame("flushline-drawpath-bench") {
    startDrawPath(level);
    control = gm ? gm->pvpGameControl.get() : nullptr;
    step();
  }
  PvPGameControl* control = nullptr;
  void step() { finger.step(); }
  /// Restarts the level and draws every hint line as a finger would; the walk starts.
  void startWalk() {
    static_cast<GameUI*>(ui->gameUI.get())->BtnRePlay();
    step();
    for (auto& path : fl::test::hintLines(static_cast<GameUI*>(ui->gameUI.get())->levObj.get()))
      finger.trace(path, 0.3f);
  }
};

void BM_BusiestLevelWalkingFrame(benchmark::State& state) {
  int level = busiestLevel();
  Game game(level);
  game.startWalk();
  int64_t frames = 0;
  for (auto _ : state) {
    if (game.control->gameHasEnd || game.control->canOperation) {
      state.PauseTiming();
      game.startWalk();
      state.ResumeTiming();
    }
    game.step();
    ++frames;
  }
  state.SetLabel("level " + std::to_string(level) + ", " +
                 std::to_string(game.control->characterCount) + " characters");
  state.counters["frames"] = double(frames);
}
BENCHMARK(BM_BusiestLevelWalkingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
