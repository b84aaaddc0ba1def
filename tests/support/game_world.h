#pragma once
// Test support: a test world holding the real game, booted from its first scene. Every
// component type is registered and the stored settings live in a fresh folder per test.
// The including test target links flushline_app (and depends on the bundles being built).
#include <gtest/gtest.h>

#include "app/engine_setup.h"
#include "engine/core/dump_info.h"
#include "engine/core/world.h"
#include "engine/storage/stored_settings.h"
#include "game/data/data_manager.h"
#include "game/screens/ui_manager.h"
#include "game/shell/game_manager.h"
#include "tests/support/headless_game.h"
#include "tests/support/played_game.h"

namespace fl::test {

class GameWorldTest : public ::testing::Test {
 protected:
  GameWorldTest() {
    StoredSettings::open(folder.path().string());
    app::registerAllComponents();
  }
  ~GameWorldTest() override { StoredSettings::closeCurrent(); }

  /// Loads the first scene: the bundles load and the game root starts as in a run.
  void boot() {
    root = loadFirstScene();
    ASSERT_TRUE(root);
    gm = root->getComponent<flushline::GameManager>();
    ui = root->find("UICanvas")->getComponent<flushline::UIManager>();
    data = gm ? gm->dataManager.get() : nullptr;
  }
  StoredSettings& prefs() { return StoredSettings::current(); }
  /// What the scene dump shows of a node's components.
  static DumpInfo describe(const Node* n) {
    DumpInfo info;
    if (n)
      for (auto& c : n->components()) c->describe(info);
    return info;
  }

  TempFolder folder{"flushline-game"};
  World world;
  Node* root = nullptr;
  flushline::GameManager* gm = nullptr;
  flushline::UIManager* ui = nullptr;
  flushline::DataManager* data = nullptr;
};

}  // namespace fl::test
