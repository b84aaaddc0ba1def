#pragma once
// Test and benchmark support: the real game booted in a world of its own, as a player meets it.
// The stored settings live in a fresh temporary folder, by default with this week's sign-in
// done (so no sign-in panel covers the menu); every component type and the engine's systems are
// installed; a Finger plays it. The including target links flushline_app. No test framework
// here, so benchmarks and tools can use it too (game_world.h is its GoogleTest fixture).
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/engine_setup.h"
#include "engine/core/dump_info.h"
#include "engine/core/world.h"
#include "engine/storage/stored_settings.h"
#include "game/data/data_manager.h"
#include "game/screens/main_ui.h"
#include "game/screens/ui_manager.h"
#include "game/shell/game_manager.h"
#include "tests/support/case_name.h"
#include "tests/support/played_game.h"

namespace fl::test {

class BootedGame {
 public:
  /// `name` names the settings folder (made unique per process); it is emptied first. Without
  /// `signedIn` the store starts empty, as on a first run (the automatic sign-in may open).
  explicit BootedGame(const std::string& name, bool signedIn = true)
      : folder(std::filesystem::temp_directory_path() /
               folderSafe(name + "-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(folder);
    StoredSettings::open(folder.string());
    if (signedIn) StoredSettings::current().setInt("hasSignDays", 7);
    app::registerAllComponents();
    app::installSystems(world);
  }
  ~BootedGame() {
    StoredSettings::closeCurrent();
    std::filesystem::remove_all(folder);
  }
  BootedGame(const BootedGame&) = delete;
  BootedGame& operator=(const BootedGame&) = delete;

  /// Loads the first scene and steps one frame, so the game root has started; false (root,
  /// gm, ui and data null) when the scene or its root cannot be had.
  bool boot() {
    root = loadFirstScene();
    gm = root ? root->getComponent<flushline::GameManager>() : nullptr;
    Node* canvas = root ? root->find("UICanvas") : nullptr;
    ui = canvas ? canvas->getComponent<flushline::UIManager>() : nullptr;
    data = gm ? gm->dataManager.get() : nullptr;
    if (!gm || !ui || !data) {
      root = nullptr;
      gm = nullptr;
      ui = nullptr;
      data = nullptr;
      return false;
    }
    finger.step();
    return true;
  }
  /// Stores `level` as the current draw-path level, boots and presses the draw mode button;
  /// the frame of the press has not run yet.
  bool startDrawPath(int level) {
    StoredSettings::current().setInt("curPvPLev", level);
    if (!boot()) return false;
    ui->mainUI->btnStartGamePvP();
    return true;
  }
  /// The same for the cut mode and its level.
  bool startCut(int level) {
    StoredSettings::current().setInt("curPvELev", level);
    if (!boot()) return false;
    ui->mainUI->btnStartGamePvE();
    return true;
  }

  /// The stored settings of this game.
  StoredSettings& prefs() { return StoredSettings::current(); }
  /// What the scene dump shows of a node's components (empty for null).
  static DumpInfo describe(const Node* n) {
    DumpInfo info;
    if (n)
      for (auto& c : n->components()) c->describe(info);
    return info;
  }

  std::filesystem::path folder;
  World world;
  Finger finger{world};
  Node* root = nullptr;
  flushline::GameManager* gm = nullptr;
  flushline::UIManager* ui = nullptr;
  flushline::DataManager* data = nullptr;
};

}  // namespace fl::test
