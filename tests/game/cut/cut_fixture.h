#pragma once
// The game root built from its real scene data, playing cut levels made from the small fixture
// levels in tests/game/cut/fixtures: each test writes its levels (with the tag and design number
// it needs) into a resources folder of its own beside the build's resources, boots the game and
// starts the cut mode from the menu. The pointer is written each frame in world units.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/engine_setup.h"
#include "engine/assets/resources.h"
#include "engine/core/log.h"
#include "engine/core/node_template.h"
#include "engine/core/world.h"
#include "engine/physics/body_2d.h"
#include "engine/render/camera.h"
#include "engine/storage/stored_settings.h"
#include "game/cut/pve_game_control.h"
#include "game/data/data_manager.h"
#include "game/drawpath/character.h"
#include "game/screens/game_over_ui.h"
#include "game/screens/game_ui.h"
#include "game/screens/main_ui.h"
#include "game/screens/ui_manager.h"
#include "game/shell/game_manager.h"
#include "tests/support/booted_game.h"
#include "tests/support/case_name.h"
#include "tests/support/played_game.h"

namespace flushline::cuttest {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

/// A fixture level as JSON, to be adjusted before it is installed.
inline Json fixture(const std::string& name) {
  std::ifstream in(std::string(FLUSHLINE_SOURCE_DIR) + "/tests/game/cut/fixtures/" + name +
                   ".json");
  std::stringstream ss;
  ss << in.rdbuf();
  return Json::parse(ss.str());
}

/// The child of `n` named `name` (nullptr when there is none).
inline Json* childOf(Json& n, const std::string& name) {
  if (!n.contains("children")) return nullptr;
  for (Json& c : n["children"])
    if (c["name"] == name) return &c;
  return nullptr;
}

/// The node at a "/"-separated path under `n`.
inline Json* at(Json& n, const std::string& path) {
  Json* cur = &n;
  size_t start = 0;
  while (cur && start <= path.size()) {
    size_t end = path.find('/', start);
    cur = childOf(*cur, path.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return cur;
}

class CutGame : public ::testing::Test, public fl::test::BootedGame {
 public:
  CutGame()
      : BootedGame(std::string("flushline-cut-data-") +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name()) {}
  void SetUp() override {
    dir = fs::temp_directory_path() /
          fl::test::folderSafe("flushline-cut-" + std::to_string(::getpid()) + "-" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "resources/Prefabs/Levels/pve");
    fs::path built = fs::path(FLUSHLINE_BINARY_DIR) / "resources";
    for (const char* part : {"Fonts", "LmConfig", "kit", "xml"})
      if (fs::exists(built / part))
        fs::create_directory_symlink(built / part, dir / "resources" / part);
    if (fs::exists(built / "Prefabs/Levels/pvp"))
      fs::create_directory_symlink(built / "Prefabs/Levels/pvp",
                                   dir / "resources/Prefabs/Levels/pvp");
    fl::Resources::setRoot((dir / "resources").string());
    previousSink = fl::log::setSink([this](fl::LogLevel level, std::string_view line) {
      lines.emplace_back(line);
      if (level == fl::LogLevel::Error) errors.emplace_back(line);
    });
  }
  void TearDown() override {
    fl::log::setSink(previousSink);
    fl::Resources::setRoot((fs::path(FLUSHLINE_BINARY_DIR) / "resources").string());
    fs::remove_all(dir);
  }

  /// Installs `level` as cut level `n`, with the level object's tag and its design number.
  void install(int n, Json level, const std::string& tag = "oneCut", int designNumber = 1) {
    level["tag"] = tag;
    (*at(level, "originLev"))["children"][0]["name"] = std::to_string(designNumber);
    std::ofstream(dir / "resources/Prefabs/Levels/pve" / ("Level" + std::to_string(n) + ".json"))
        << level.dump(1);
    fl::Resources::setRoot((dir / "resources").string());  // forgets the cached levels
  }
  /// Installs `level` as cut level 1 and starts it from the menu (one frame: the first tick).
  void play(Json level, const std::string& tag = "oneCut", int designNumber = 1) {
    install(1, std::move(level), tag, designNumber);
    ASSERT_TRUE(startCut(1));
    control = gm->pveGameControl.get();
    ASSERT_TRUE(control);
    step();
  }
  void boot() {
    ASSERT_TRUE(BootedGame::boot());
    control = gm->pveGameControl.get();
    ASSERT_TRUE(control);
  }

  GameUI* gameUI() { return static_cast<GameUI*>(ui->gameUI.get()); }
  GameOverUI* overUI() { return static_cast<GameOverUI*>(ui->gameOverUI.get()); }
  fl::Node* level() { return gameUI()->levObj.get(); }
  fl::Node* find(const std::string& path) { return level() ? level()->find(path) : nullptr; }
  Character* character() { return control->character.get(); }

  void step(int frames = 1) { finger.step(frames); }
  void pointerAt(fl::Vec2 w) { finger.moveTo(w); }
  /// Presses at `a` (one frame), moves to `b` over a few frames and releases there.
  void swipe(fl::Vec2 a, fl::Vec2 b, int frames = 6) { finger.swipe(a, b, frames); }
  /// Waits out the 0.3 s in which the playfield takes no press.
  void pastPressLock() { step(20); }
  /// The swipe of the fixture's hint: straight down through the hanging stone.
  void cutTheStone() { swipe({-4.2f, 4.5f}, {-4.2f, 1.5f}); }
  /// A swipe over empty space that cuts nothing.
  void swipeNothing() { swipe({3, 5}, {4, 6}); }

  /// Steps until `done` holds (at most `frames` frames); returns the frames it took, or -1.
  template <class F>
  int stepUntil(F done, int frames = 3600) {
    for (int i = 0; i < frames; ++i) {
      if (done()) return i;
      step();
    }
    return done() ? frames : -1;
  }
  bool resultShown() { return overUI()->node()->activeSelf(); }
  int count(const std::string& line) const {
    int n = 0;
    for (const std::string& l : lines) n += l == line;
    return n;
  }

  fs::path dir;  // the test's resources
  PvEGameControl* control = nullptr;
  std::vector<std::string> lines, errors;
  fl::log::Sink previousSink;
};

}  // namespace flushline::cuttest
