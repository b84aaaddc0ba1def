// Every draw-path level's hint, drawn as a finger would in the headless game built from its
// real scene data, wins the level.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/engine_setup.h"
#include "engine/core/node_template.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/storage/stored_settings.h"
#include "game/data/data_manager.h"
#include "game/drawpath/pvp_game_control.h"
#include "game/screens/game_over_ui.h"
#include "game/screens/game_ui.h"
#include "game/screens/main_ui.h"
#include "game/screens/ui_manager.h"
#include "game/shell/game_manager.h"

namespace flushline {
namespace {

namespace fs = std::filesystem;
using Path = std::vector<fl::Vec2>;

// The shipped levels: Level1 .. Level<kLevels>.
constexpr int kLevels = 85;

// Each instance boots the start scene with a settings folder of its own, opens one level from the
// menu, replays the lines stored under teachLines as pointer input and steps the world until the
// result screen shows. Time advances only through step(), so pointer input has to be set before
// the call that should see it. play() comes first, because it fills the pointers that the other
// helpers use.
class HintOfLevel : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    // The process id and the level number keep instances apart when several run at once.
    dir = fs::temp_directory_path() /
          ("flushline-levels-" + std::to_string(::getpid()) + "-" + std::to_string(GetParam()));
    fs::remove_all(dir);
    fl::StoredSettings::open(dir.string());
    // With seven days signed no sign-in is due; otherwise the sign-in screen would take the menu's
    // place at boot.
    fl::StoredSettings::current().setInt("hasSignDays", 7);
    fl::app::registerAllComponents();
    fl::app::installSystems(world);
  }
  void TearDown() override {
    fl::StoredSettings::closeCurrent();
    fs::remove_all(dir);
  }
  /// Boots the game root and starts draw-path level n from the menu.
  void play(int n) {
    // Stored before the scene loads, so the game starts with n as its current level.
    fl::StoredSettings::current().setInt("curPvPLev", n);
    std::ifstream in(std::string(FLUSHLINE_SOURCE_DIR) + "/content/scenes/start.json");
    std::stringstream ss;
    ss << in.rdbuf();
    auto scene = fl::NodeTemplate::parse(ss.str(), "start");
    ASSERT_TRUE(scene);
    scene->loadAsScene();
    fl::Node* root = fl::Node::findActive("Root");
    ASSERT_TRUE(root);
    gm = root->getComponent<GameManager>();
    ui = root->find("UICanvas")->getComponent<UIManager>();
    control = gm->pvpGameControl.get();
    ASSERT_TRUE(control);
    // One frame lets the loaded scene start before the button's handler is called directly.
    step();
    ui->mainUI->btnStartGamePvP();
    step();
  }
  GameUI* gameUI() { return static_cast<GameUI*>(ui->gameUI.get()); }
  GameOverUI* overUI() { return static_cast<GameOverUI*>(ui->gameOverUI.get()); }
  void step() {
    world.step(1.0f / 60);
    // Press and release are edges that last one frame; held stays as it is until draw() lifts the
    // finger.
    auto& p = world.pointer();
    p.pressedThisFrame = p.releasedThisFrame = false;
  }
  void pointerAt(fl::Vec2 w) {
    world.pointer().screenPosition = fl::Camera::main()->worldToScreen({w.x, w.y, 0});
  }
  /// Down on the first point, a sample about every 0.3 units one a frame, up on the last.
  void draw(const Path& points) {
    auto& p = world.pointer();
    pointerAt(points[0]);
    p.pressedThisFrame = p.held = true;
    step();
    for (size_t k = 1; k < points.size(); ++k) {
      fl::Vec2 a = points[k - 1], b = points[k];
      // A segment 1 unit long gives ceil(1 / 0.3) = 4 samples 0.25 apart. The minimum of 1 keeps
      // the division by n valid when two points coincide.
      int n = std::max(1, int(std::ceil(std::hypot(b.x - a.x, b.y - a.y) / 0.3f)));
      for (int i = 1; i <= n; ++i) {
        pointerAt({a.x + (b.x - a.x) * i / n, a.y + (b.y - a.y) * i / n});
        step();
      }
    }
    // The pointer is not moved here, so the release lands on the last point.
    p.held = false;
    p.releasedThisFrame = true;
    step();
  }
  std::vector<Path> hint() {
    std::vector<Path> out;
    for (auto& c : gameUI()->levObj->find("teachLines")->children()) {
      Path path;
      for (fl::Vec3 v : c->getComponent<fl::LineRenderer>()->positions())
        path.push_back({v.x, v.y});
      out.push_back(path);
    }
    return out;
  }
  fs::path dir;
  fl::World world;
  GameManager* gm = nullptr;
  UIManager* ui = nullptr;
  PvPGameControl* control = nullptr;
};

TEST_P(HintOfLevel, PlayedAsAFingerWouldItWins) {
  int n = GetParam();
  play(n);
  ASSERT_TRUE(gameUI()->levObj) << "level " << n << " loads";
  auto lines = hint();
  ASSERT_EQ(int(lines.size()), control->characterCount);
  for (size_t i = 0; i < lines.size(); ++i) {
    draw(lines[i]);
    // Checked after each line, so a refused one is named at once.
    ASSERT_EQ(control->finishCharacterCount, int(i + 1)) << "hint line " << i + 1 << " is kept";
  }
  EXPECT_FALSE(control->canOperation) << "the walk starts";
  bool ended = false;
  // 3600 frames of 1/60 s are 60 s of game time.
  for (int i = 0; i < 3600 && !ended; ++i) {
    step();
    ended = overUI()->node()->activeSelf();
  }
  ASSERT_TRUE(ended) << "the result screen shows within a minute";
  EXPECT_TRUE(overUI()->isWin);
  // The win moves on to the next level and wraps after the last: 84 gives 85, and 85 gives 0 + 1 =
  // 1.
  EXPECT_EQ(gm->dataManager->CurPvPLev(), n % 85 + 1);
}

// Range leaves out its end, so the + 1 brings in the last level.
INSTANTIATE_TEST_SUITE_P(Shipped, HintOfLevel, ::testing::Range(1, kLevels + 1));

}  // namespace
}  // namespace flushline
