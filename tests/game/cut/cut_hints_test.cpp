// Every shipped cut level is won by its hint swipes played through the pointer, and swipes
// through empty air lose it: the object to cut is alone under "cutObjects" and holds up what
// must fall, so nothing falls until it is sliced.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/cut/pve_game_control.h"
#include "game/data/data_manager.h"
#include "game/drawpath/character.h"
#include "game/screens/game_over_ui.h"
#include "game/screens/game_ui.h"
#include "game/screens/ui_manager.h"
#include "game/shell/const.h"
#include "game/shell/game_manager.h"
#include "tests/support/booted_game.h"
#include "tests/support/played_game.h"
#include "tests/support/ui_screen_bounds.h"

namespace flushline {
namespace {

namespace fs = std::filesystem;
using Swipe = std::pair<fl::Vec2, fl::Vec2>;

class CutLevel : public ::testing::Test, public fl::test::BootedGame {
 public:
  CutLevel()
      : BootedGame(std::string("flushline-cutlevels-") +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name()) {}
  /// Boots the game and starts cut level n from the menu; returns once presses are taken.
  void play(int n) {
    ASSERT_TRUE(startCut(n));
    control = gm->pveGameControl.get();
    ASSERT_TRUE(control);
    // The playfield takes presses 0.3 s after set-up, releases count from the first tick.
    step(30);
    ASSERT_TRUE(control->canStartCheck);
  }
  GameUI* gameUI() { return static_cast<GameUI*>(ui->gameUI.get()); }
  GameOverUI* overUI() { return static_cast<GameOverUI*>(ui->gameOverUI.get()); }
  void step(int frames = 1) { finger.step(frames); }
  /// A finger: down on the first point, eight frames to the last, up there, then a pause.
  void swipe(const Swipe& s) {
    finger.swipe(s.first, s.second, 8);
    step(6);
  }
  /// The level's two-point hint swipes, in child order.
  std::vector<Swipe> hint() {
    std::vector<Swipe> out;
    for (auto& line : fl::test::hintLines(gameUI()->levObj.get()))
      if (line.size() == 2) out.push_back({line[0], line[1]});
    return out;
  }
  /// A hint line that starts on the level's drag wheel moves it rather than cutting.
  bool startsOnWheel(const Swipe& s) {
    fl::Node* wheel = gameUI()->levObj->find("GameObjects/zhangAis/huaLun/lunZi");
    if (!wheel) return false;
    fl::Vec3 w = wheel->position();
    return (fl::Vec2{w.x, w.y} - s.first).length() < 0.5f;
  }
  /// Steps until the result screen shows (at most 30 s of frames: the longest walk delay and
  /// the whole walk fit).
  bool untilResult() {
    for (int i = 0; i < 1800; ++i) {
      if (overUI()->node()->activeSelf()) return true;
      step();
    }
    return false;
  }

  PvEGameControl* control = nullptr;
};

class HintOfCutLevel : public CutLevel, public ::testing::WithParamInterface<int> {};

TEST_P(HintOfCutLevel, PlayedThroughThePointerItWins) {
  int n = GetParam();
  play(n);
  ASSERT_TRUE(gameUI()->levObj);
  EXPECT_EQ(gameUI()->GetOriginLev(), n) << "design number";
  auto swipes = hint();
  int cuts = 0;
  for (const Swipe& s : swipes) cuts += startsOnWheel(s) ? 0 : 1;
  ASSERT_GE(cuts, 1) << "a hint line per cut";
  ASSERT_LE(cuts, control->cutSumTime);
  for (size_t i = 0; i < swipes.size(); ++i) {
    bool drag = startsOnWheel(swipes[i]);
    int before = control->remainCutTime;
    swipe(swipes[i]);
    if (drag) {
      EXPECT_EQ(control->remainCutTime, before) << "a drag is no cut (line " << i + 1 << ")";
    } else if (control->canStartCheck) {
      EXPECT_EQ(control->remainCutTime, before - 1) << "line " << i + 1 << " counts as a cut";
    }
  }
  // The last cut ends the cutting at once; in level 34 the falling weight ends it early.
  for (int i = 0; i < 120 && control->canStartCheck; ++i) step();
  EXPECT_FALSE(control->canStartCheck) << "the cutting has ended";
  ASSERT_TRUE(untilResult());
  EXPECT_TRUE(overUI()->isWin);
  EXPECT_EQ(gm->dataManager->CurPvELev(), n % Const::MaxPvELevel + 1)
      << "the last level wraps to 1";
}

INSTANTIATE_TEST_SUITE_P(Built, HintOfCutLevel,
                         ::testing::Range(1, fl::test::shippedLevelCount("pve") + 1));

// Swipes that slice nothing leave the level as it stands and the walk ends in a loss.
class MissOfCutLevel : public CutLevel, public ::testing::WithParamInterface<int> {};

TEST_P(MissOfCutLevel, SwipesThroughEmptyAirLose) {
  play(GetParam());
  fl::Node* cutObjects = gameUI()->levObj->find("GameObjects/stones/cutObjects");
  ASSERT_TRUE(cutObjects);
  ASSERT_EQ(cutObjects->childCount(), 1u) << "the object to cut is alone there";
  // High in the left corner: no collider there but the playfield's, and nothing to cut.
  for (int i = 0; i < control->cutSumTime; ++i) swipe({{-5.0f, 6.6f}, {-4.0f, 6.9f}});
  EXPECT_EQ(cutObjects->childCount(), 1u) << "nothing was sliced";
  EXPECT_FALSE(control->canStartCheck) << "every swipe counted as a cut";
  ASSERT_TRUE(untilResult());
  EXPECT_FALSE(overUI()->isWin);
  EXPECT_EQ(gm->dataManager->CurPvELev(), GetParam()) << "a loss keeps the level";
}

INSTANTIATE_TEST_SUITE_P(Built, MissOfCutLevel,
                         ::testing::Range(1, fl::test::shippedLevelCount("pve") + 1));

// What the player follows while a level plays out (the characters, the toilets and the pieces
// of what was cut, as they fall) never passes under the in-game counters: the level plate, the
// cuts counter and the countdown, whichever show, at the 1080x1920 design.
class FallOfCutLevel : public CutLevel, public ::testing::WithParamInterface<int> {};

void collectDrawn(fl::Node* n, std::vector<fl::Node*>& out) {
  if (!n || !n->activeInHierarchy()) return;
  out.push_back(n);
  for (size_t i = 0; i < n->childCount(); ++i) collectDrawn(n->child(i), out);
}

TEST_P(FallOfCutLevel, NothingThePlayerFollowsPassesUnderTheCounters) {
  play(GetParam());
  ASSERT_TRUE(gameUI()->levObj);
  fl::Node* level = gameUI()->levObj.get();
  const char* covers[] = {"top/levelPlate", "cutObj/cutCounterBg", "countDownObj/countDownBg"};
  std::string under;
  auto check = [&](int frame) {
    std::vector<fl::Node*> followed;
    for (const char* group : {"players", "toilets", "GameObjects/stones/cutObjects"})
      collectDrawn(level->find(group), followed);
    for (const char* path : covers) {
      fl::Node* cover = gameUI()->node()->find(path);
      if (!cover || !cover->activeInHierarchy()) continue;
      fl::ScreenBounds c = fl::test::uiScreenBounds(*cover);
      for (fl::Node* n : followed) {
        fl::ScreenBounds b;
        if (under.empty() && fl::worldDrawingScreenBounds(*n, b) && fl::test::overlap(b, c))
          under = n->name() + " under " + path + " at frame " + std::to_string(frame);
      }
    }
  };
  int frame = 0;
  for (const Swipe& s : hint()) {
    swipe(s);
    check(frame += 14);
  }
  for (; frame < 1800 && !overUI()->node()->activeSelf() && under.empty(); ++frame) {
    if (frame % 4 == 0) check(frame);
    step();
  }
  EXPECT_EQ(under, "");
}

INSTANTIATE_TEST_SUITE_P(Built, FallOfCutLevel,
                         ::testing::Range(1, fl::test::shippedLevelCount("pve") + 1));

}  // namespace
}  // namespace flushline
