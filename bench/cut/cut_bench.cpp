// The cut mode in the real game (physics, slicer, gadgets, walk; no drawing): one frame while
// the pieces of the busiest cut level fall and its character walks, and one whole hint swipe.
// The busiest level is the one whose level data names the most bodies.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "game/cut/pve_game_control.h"
#include "game/screens/game_ui.h"
#include "game/screens/ui_manager.h"
#include "game/shell/game_manager.h"
#include "tests/support/booted_game.h"
#include "tests/support/played_game.h"

namespace {

namespace fs = std::filesystem;
using namespace flushline;
using Swipe = std::pair<fl::Vec2, fl::Vec2>;

size_t countOf(const std::string& text, const std::string& word) {
  size_t n = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
  return n;
}

int busiestLevel() {
  int best = 1;
  size_t bestBodies = 0;
  for (int n = 1; n <= fl::test::shippedLevelCount("pve"); ++n) {
    size_t bodies = countOf(fl::test::readText(fl::test::shippedLevelPath("pve", n)), "\"Body2D\"");
    if (bodies > bestBodies) {
      bestBodies = bodies;
      best = n;
    }
  }
  return best;
}

struct Game : fl::test::BootedGame {
  explicit Game(int level) : BootedGame("flushline-cut-bench") {
    startCut(level);
    step(30);
  }
  GameUI* gameUI() { return static_cast<GameUI*>(ui->gameUI.get()); }
  PvEGameControl* control() { return gm->pveGameControl.get(); }
  void step(int frames = 1) { finger.step(frames); }
  /// The level's two-point hint lines.
  std::vector<Swipe> hint() {
    std::vector<Swipe> out;
    for (auto& line : fl::test::hintLines(gameUI()->levObj.get()))
      if (line.size() == 2) out.push_back({line[0], line[1]});
    return out;
  }
  /// Press, eight moves, release: one finger swipe.
  void swipe(const Swipe& s) { finger.swipe(s.first, s.second, 8); }
  /// Restarts the level and plays its hint swipes.
  void cutByHint() {
    gameUI()->BtnRePlay();
    step(30);
    for (const Swipe& s : hint()) swipe(s);
  }
};

void BM_BusiestCutLevelFrameAfterItsCuts(benchmark::State& state) {
  int level = busiestLevel();
  Game game(level);
  game.cutByHint();
  int64_t frames = 0, sinceCut = 0;
  for (auto _ : state) {
    // The whole attempt (fall, walk delay, walk) lasts a few seconds of frames; start over
    // before the result screen takes the level away.
    if (++sinceCut > 240 || !game.gameUI()->levObj) {
      state.PauseTiming();
      game.cutByHint();
      sinceCut = 0;
      state.ResumeTiming();
    }
    game.step();
    ++frames;
  }
  state.SetLabel("level " + std::to_string(level));
  state.counters["frames"] = double(frames);
}
BENCHMARK(BM_BusiestCutLevelFrameAfterItsCuts)->Unit(benchmark::kMicrosecond);

void BM_HintSwipeOfTheBusiestCutLevel(benchmark::State& state) {
  int level = busiestLevel();
  Game game(level);
  for (auto _ : state) {
    state.PauseTiming();
    game.gameUI()->BtnRePlay();
    game.step(30);
    auto swipes = game.hint();
    state.ResumeTiming();
    // The ten frames of the first swipe, the slicing on its release included.
    if (!swipes.empty()) game.swipe(swipes.front());
  }
  state.SetLabel("level " + std::to_string(level) + ", 10 frames");
}
BENCHMARK(BM_HintSwipeOfTheBusiestCutLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
