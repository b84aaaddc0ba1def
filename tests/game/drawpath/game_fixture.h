#pragma once
// The game root built from its real scene data with the engine's systems installed, for the
// draw-path mode and its screens: a finger is a pointer written each frame in world units.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/engine_setup.h"
#include "engine/anim/skeleton_component.h"
#include "engine/core/node_template.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/storage/stored_settings.h"
#include "game/data/data_manager.h"
#include "game/drawpath/character.h"
#include "game/drawpath/pvp_game_control.h"
#include "game/screens/game_over_ui.h"
#include "game/screens/game_ui.h"
#include "game/screens/main_ui.h"
#include "game/screens/ui_manager.h"
#include "game/shell/game_manager.h"
#include "tests/support/booted_game.h"
#include "tests/support/played_game.h"

namespace flushline::gametest {

namespace fs = std::filesystem;
using Path = std::vector<fl::Vec2>;

class DrawPath : public ::testing::Test, public fl::test::BootedGame {
 public:
  DrawPath()
      : BootedGame(std::string("flushline-drawpath-") +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name()) {}
  void boot() {
    ASSERT_TRUE(BootedGame::boot());
    control = gm->pvpGameControl.get();
    ASSERT_TRUE(control);
  }
  /// Boots and starts draw-path level n from the menu.
  void play(int n) {
    ASSERT_TRUE(startDrawPath(n));
    control = gm->pvpGameControl.get();
    ASSERT_TRUE(control);
    step();
  }
  GameUI* gameUI() { return static_cast<GameUI*>(ui->gameUI.get()); }
  GameOverUI* overUI() { return static_cast<GameOverUI*>(ui->gameOverUI.get()); }
  void step(int frames = 1) { finger.step(frames); }
  void pointerAt(fl::Vec2 w) { finger.moveTo(w); }
  /// A finger along the polyline: down on the first point, a sample about every 0.3 units,
  /// one a frame, up on the last point.
  void draw(const Path& points) { finger.trace(points, 0.3f); }
  /// The level's hint lines, in child order.
  std::vector<Path> hint() { return fl::test::hintLines(gameUI()->levObj.get()); }
  /// Steps until the result screen shows (at most a minute of frames).
  bool untilResult() {
    for (int i = 0; i < 3600; ++i) {
      if (overUI()->node()->activeSelf()) return true;
      step();
    }
    return false;
  }
  /// Presses at `at` and keeps the button held (no release), for one frame.
  void pressOnly(fl::Vec2 at) { finger.down(at); }
  /// Steps until `done` holds (at most `frames` frames); returns whether it did.
  template <class F>
  bool stepUntil(F done, int frames = 3600) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return true;
      step();
    }
    return done();
  }
  PvPGameControl* control = nullptr;
};

}  // namespace flushline::gametest
