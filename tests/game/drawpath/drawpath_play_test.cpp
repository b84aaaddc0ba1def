// The draw-path mode played in the game root built from its real scene data, with the engine's
// systems installed: a finger is a pointer written each frame in world units.
#include <gtest/gtest.h>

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

namespace flushline {
namespace {

namespace fs = std::filesystem;
using Path = std::vector<fl::Vec2>;

class DrawPath : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("flushline-drawpath-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fl::StoredSettings::open(dir.string());
    fl::StoredSettings::current().setInt("hasSignDays", 7);
    fl::app::registerAllComponents();
    fl::app::installSystems(world);
  }
  void TearDown() override {
    fl::StoredSettings::closeCurrent();
    fs::remove_all(dir);
  }
  void boot() {
    std::ifstream in(std::string(FLUSHLINE_SOURCE_DIR) + "/content/scenes/start.json");
    std::stringstream ss;
    ss << in.rdbuf();
    auto scene = fl::NodeTemplate::parse(ss.str(), "start");
    ASSERT_TRUE(scene);
    scene->loadAsScene();
    root = fl::Node::findActive("Root");
    ASSERT_TRUE(root);
    gm = root->getComponent<GameManager>();
    ui = root->find("UICanvas")->getComponent<UIManager>();
    control = gm->pvpGameControl.get();
    ASSERT_TRUE(control);
    step();
  }
  /// Boots and starts draw-path level n from the menu.
  void play(int n) {
    fl::StoredSettings::current().setInt("curPvPLev", n);
    boot();
    ui->mainUI->btnStartGamePvP();
    step();
  }
  GameUI* gameUI() { return static_cast<GameUI*>(ui->gameUI.get()); }
  GameOverUI* overUI() { return static_cast<GameOverUI*>(ui->gameOverUI.get()); }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      world.step(1.0f / 60);
      auto& p = world.pointer();
      p.pressedThisFrame = p.releasedThisFrame = false;
    }
  }
  void pointerAt(fl::Vec2 w) {
    world.pointer().screenPosition = fl::Camera::main()->worldToScreen({w.x, w.y, 0});
  }
  /// A finger along the polyline: down on the first point, a sample about every 0.3 units,
  /// one a frame, up on the last point.
  void draw(const Path& points) {
    auto& p = world.pointer();
    pointerAt(points[0]);
    p.pressedThisFrame = p.held = true;
    step();
    for (size_t k = 1; k < points.size(); ++k) {
      fl::Vec2 a = points[k - 1], b = points[k];
      int n = std::max(1, int(std::ceil(std::hypot(b.x - a.x, b.y - a.y) / 0.3f)));
      for (int i = 1; i <= n; ++i) {
        pointerAt({a.x + (b.x - a.x) * i / n, a.y + (b.y - a.y) * i / n});
        step();
      }
    }
    p.held = false;
    p.releasedThisFrame = true;
    step();
  }
  /// The level's hint lines, in child order.
  std::vector<Path> hint() {
    std::vector<Path> out;
    fl::Node* lines = gameUI()->levObj->find("teachLines");
    for (auto& c : lines->children()) {
      Path path;
      for (fl::Vec3 v : c->getComponent<fl::LineRenderer>()->positions())
        path.push_back({v.x, v.y});
      out.push_back(path);
    }
    return out;
  }
  /// Steps until the result screen shows (at most a minute of frames).
  bool untilResult() {
    for (int i = 0; i < 3600; ++i) {
      if (overUI()->node()->activeSelf()) return true;
      step();
    }
    return false;
  }
  fs::path dir;
  fl::World world;
  fl::Node* root = nullptr;
  GameManager* gm = nullptr;
  UIManager* ui = nullptr;
  PvPGameControl* control = nullptr;
};

// The built levels: Level1 .. Level10.
constexpr int kBuiltLevels = 10;

class HintOfLevel : public DrawPath, public ::testing::WithParamInterface<int> {};

TEST_P(HintOfLevel, PlayedAsAFingerWouldItWins) {
  int n = GetParam();
  play(n);
  ASSERT_TRUE(gameUI()->levObj);
  EXPECT_EQ(gameUI()->originLev, n) << "design number";
  auto lines = hint();
  ASSERT_EQ(int(lines.size()), control->characterCount);
  for (auto& l : lines) draw(l);
  EXPECT_EQ(control->finishCharacterCount, control->characterCount) << "every path was kept";
  EXPECT_FALSE(control->canOperation);
  ASSERT_TRUE(untilResult());
  EXPECT_TRUE(overUI()->isWin);
  EXPECT_EQ(gm->dataManager->CurPvPLev(), n + 1);
  EXPECT_FALSE(gameUI()->node()->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Built, HintOfLevel, ::testing::Range(1, kBuiltLevels + 1));

TEST_F(DrawPath, APathThroughAWallVanishesTheCharacter) {
  play(3);
  draw({{0, -5}, {0, 3.8f}});
  ASSERT_FALSE(control->canOperation);
  step(240);
  fl::Node* vanish = control->xiaoShiSkeletonAnimation->node();
  EXPECT_TRUE(control->gameHasEnd);
  EXPECT_TRUE(vanish->activeSelf()) << "the vanish animation plays";
  EXPECT_FALSE(control->fightSkeletonAnimation->node()->activeSelf());
  ASSERT_TRUE(untilResult());
  EXPECT_FALSE(overUI()->isWin);
  EXPECT_EQ(gm->dataManager->CurPvPLev(), 3) << "a loss keeps the level";
}

TEST_F(DrawPath, TwoWalksThatMeetFightOnceAndLose) {
  play(5);
  draw({{-3.2f, -4.5f}, {0, -5}, {-4.5f, -3}, {-3.2f, 3.8f}});
  draw({{3.2f, -4.5f}, {0, -5}, {4.5f, -3}, {3.2f, 3.8f}});
  ASSERT_FALSE(control->canOperation);
  bool fought = false;
  for (int i = 0; i < 600 && !overUI()->node()->activeSelf(); ++i) {
    step();
    fought = fought || control->fightSkeletonAnimation->node()->activeSelf();
  }
  EXPECT_TRUE(fought);
  EXPECT_TRUE(overUI()->node()->activeSelf());
  EXPECT_FALSE(overUI()->isWin);
  for (fl::Node* c : {control->characters[0].get(), control->characters[1].get()})
    if (c) {
      EXPECT_TRUE(c->getComponent<Character>()->isTouchPlayer);
    }
  // Shown once: the fight's handler does not run again for a later level.
  int lev = gm->dataManager->CurPvPLev();
  overUI()->BtnRePlay();
  step(3);
  EXPECT_EQ(gm->dataManager->CurPvPLev(), lev);
  EXPECT_TRUE(gameUI()->node()->activeSelf());
  EXPECT_FALSE(overUI()->node()->activeSelf());
}

TEST_F(DrawPath, ReleaseRules) {
  play(5);
  fl::LineRenderer* first = control->lineRenderers[0].get();
  // A man released on the woman's booth: erased, its points stay sampled.
  draw({{-3.2f, -4.5f}, {3.2f, -1}, {3.2f, 3.8f}});
  EXPECT_EQ(first->positionCount(), 0);
  EXPECT_EQ(control->finishCharacterCount, 0);
  EXPECT_FALSE(control->pointList.empty());
  // On the common booth it stays, drawn in the man's colour.
  draw({{-3.2f, -4.5f}, {-3.2f, 3.8f}});
  EXPECT_EQ(control->finishCharacterCount, 1);
  EXPECT_GT(first->positionCount(), 10);
  EXPECT_NEAR(first->startColor().b * 255, 207, 0.01);
  // A press on the man again starts nothing; a release over a free booth without a path being
  // drawn keeps nothing.
  draw({{-3.2f, -4.4f}, {3.2f, 3.8f}});
  EXPECT_EQ(control->finishCharacterCount, 1);
  EXPECT_EQ(control->lineRenderers[1]->positionCount(), 0);
  draw({{0, 6}, {3.2f, 3.8f}});
  EXPECT_EQ(control->finishCharacterCount, 1) << "no second path for the same character";
  EXPECT_TRUE(control->canOperation);
}

TEST_F(DrawPath, HintIsShownUpToLevelTenAndBoughtLater) {
  play(10);
  EXPECT_TRUE(gameUI()->teachLines->activeSelf());
  EXPECT_FALSE(gameUI()->pvpTeachHandAniObj->activeSelf());
  gameUI()->BtnBack();
  step();
  EXPECT_TRUE(ui->mainUI->node()->activeSelf());
  EXPECT_FALSE(gameUI()->levObj) << "the level object is gone";
  EXPECT_EQ(gm->dataManager->CurPvPLev(), 10);
}

TEST_F(DrawPath, LevelOneShowsTheHandUntilTheFirstPress) {
  play(1);
  EXPECT_TRUE(gameUI()->pvpTeachHandAniObj->activeSelf());
  draw({{4, 6}, {4, 6.2f}});
  EXPECT_FALSE(gameUI()->pvpTeachHandAniObj->activeSelf());
}

TEST_F(DrawPath, SkipAdvancesLevelAndProgressWithoutCoins) {
  play(4);
  int coins = gm->dataManager->OwnGoldCoins();
  gameUI()->BtnSkip();
  step();
  EXPECT_EQ(gm->dataManager->CurPvPLev(), 5);
  EXPECT_FLOAT_EQ(gm->dataManager->SkinProgress(), 0.2f);
  EXPECT_EQ(gm->dataManager->OwnGoldCoins(), coins);
  EXPECT_TRUE(gameUI()->node()->activeSelf());
  EXPECT_EQ(gameUI()->GetOriginLev(), 5) << "the next level is loaded";
}

TEST_F(DrawPath, RestartReloadsTheSameLevelAfresh) {
  play(2);
  draw({{-3, -4}, {-3, 3.8f}});
  EXPECT_EQ(control->finishCharacterCount, 1);
  fl::Node* before = gameUI()->levObj.get();
  gameUI()->BtnRePlay();
  step();
  EXPECT_NE(gameUI()->levObj.get(), before);
  EXPECT_EQ(control->finishCharacterCount, 0);
  EXPECT_EQ(control->lineRenderers[0]->positionCount(), 0);
  EXPECT_EQ(gameUI()->GetOriginLev(), 2);
}

TEST_F(DrawPath, GameOverTakesEffectOneFrameLater) {
  play(2);
  gameUI()->GameOver(true);
  EXPECT_TRUE(gameUI()->node()->activeSelf());
  EXPECT_TRUE(gameUI()->levObj);
  step();
  EXPECT_FALSE(gameUI()->node()->activeSelf());
  EXPECT_TRUE(overUI()->node()->activeSelf());
  EXPECT_TRUE(overUI()->isWin);
}

TEST_F(DrawPath, FiveWinsGrantTheFirstUnownedSkin) {
  play(1);
  DataManager* data = gm->dataManager.get();
  int coins = data->OwnGoldCoins();
  for (int i = 0; i < 5; ++i) {
    gameUI()->GameOver(true);
    step(2);
    ASSERT_TRUE(overUI()->node()->activeSelf());
    if (i < 4) {
      EXPECT_TRUE(overUI()->skinProgressObj->activeSelf()) << i;
      overUI()->BtnNext();
      step();
    }
  }
  EXPECT_EQ(data->OwnGoldCoins(), coins + 500);
  EXPECT_EQ(data->CurPvPLev(), 6);
  EXPECT_TRUE(overUI()->getNewSkinPanel->activeSelf());
  EXPECT_FALSE(overUI()->skinProgressObj->activeSelf());
  EXPECT_FLOAT_EQ(data->SkinProgress(), 0);
  EXPECT_EQ(overUI()->getSkinType, SkinType::Skin);
  EXPECT_NE(std::find(data->ownSkins.begin(), data->ownSkins.end(), overUI()->getNewSkinID),
            data->ownSkins.end());
  overUI()->BtnSureGetNewSkin();
  EXPECT_FALSE(overUI()->getNewSkinPanel->activeSelf());
  overUI()->BtnGetTwoBeiCoins();
  EXPECT_EQ(data->OwnGoldCoins(), coins + 700);
  EXPECT_FALSE(overUI()->btnVedioGetTwoBeiCoins->activeSelf());
  overUI()->BtnBack();
  EXPECT_TRUE(ui->mainUI->node()->activeSelf());
}

TEST_F(DrawPath, LossPaysNothingAndButtonLift) {
  play(3);
  DataManager* data = gm->dataManager.get();
  int coins = data->OwnGoldCoins();
  gameUI()->GameOver(false);
  step(2);
  EXPECT_EQ(data->OwnGoldCoins(), coins);
  EXPECT_EQ(data->CurPvPLev(), 3);
  EXPECT_TRUE(overUI()->failPanel->activeSelf());
  EXPECT_FALSE(overUI()->winPanel->activeSelf());
  EXPECT_FALSE(overUI()->skinProgressObj->activeSelf());
  struct Case {
    int height, lift;
  };
  for (Case c : {Case{1000, 0}, Case{1080, 70}, Case{1920, 70}, Case{2160, 140}})
    EXPECT_EQ(GameOverUI::ButtonLift(c.height), c.lift) << c.height;
}

}  // namespace
}  // namespace flushline
