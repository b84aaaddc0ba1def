// The result screen's layout on the mini-game, where the kit's move-button banner lifts the
// "Next" button (after a loss the replay button) by the banner's height and a gap, a little more
// on each showing: at every screen shape the game draws (tall and short phones, tablets, the
// desktop window, a landscape window's 3:4 area between its bars), in both languages, the
// lifted button stays wholly on screen and no shown picture or text of the screen lies over
// one of another part of it (each button with its words, the skin progress with its bar and
// skin, the coin total). The same holds with the buttons at rest (raised only for tall screens),
// as dashHall leaves them.
#include <sstream>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "kit/ads/lm_ad_manager.h"
#include "tests/game/screens/kit_screens_fixture.h"
#include "tests/support/ui_screen_bounds.h"

namespace flushline::kittest {
namespace {

struct Shape {
  int w, h;
  const char* lang;
};

std::string text(const fl::ScreenBounds& b) {
  std::ostringstream out;
  out << b.min.x << " " << b.min.y << " " << b.max.x << " " << b.max.y;
  return out.str();
}

// The part of the screen a shown node belongs to: the nearest button at or above it, the skin
// progress or the coin total; else the node itself.
fl::Node* partOf(fl::Node* n, fl::Node* screen) {
  for (fl::Node* p = n; p && p != screen; p = p->parent())
    if (p->getComponent<fl::Button>() || p->name() == "skinProgressObj" || p->name() == "coins")
      return p;
  return n;
}

// The screen's backdrop: its full-screen picture and the glow behind the result's picture.
bool backdrop(const fl::Node* n, const fl::Node* screen) {
  return (n->name() == "bg" && n->parent() == screen) || n->name() == "rays";
}

struct Shown {
  fl::Node* node;
  fl::Node* part;
  fl::ScreenBounds bounds;
};

// Every shown picture (with a sprite) and text under the screen, its backdrop left out.
std::vector<Shown> shownGraphics(fl::Node* screen) {
  std::vector<Shown> out;
  std::vector<fl::Node*> open{screen};
  while (!open.empty()) {
    fl::Node* n = open.back();
    open.pop_back();
    if (!n->activeInHierarchy()) continue;
    for (auto& c : n->children()) open.push_back(c.get());
    if (n == screen || backdrop(n, screen)) continue;
    auto* image = n->getComponent<fl::Image>();
    auto* words = n->getComponent<fl::Text>();
    bool drawn = (image && image->enabled() && !image->spriteName().empty()) ||
                 (words && words->enabled() && !words->text().empty());
    if (drawn) out.push_back({n, partOf(n, screen), fl::test::uiScreenBounds(*n)});
  }
  return out;
}

class ResultLayout : public KitScreens, public ::testing::WithParamInterface<Shape> {
 protected:
  void SetUp() override {
    KitScreens::SetUp();
    previousLanguage = fl::application::systemLanguage();
    fl::application::setScreenSize(GetParam().w, GetParam().h);
    fl::application::setSystemLanguage(GetParam().lang);
  }
  void TearDown() override {
    fl::application::setScreenSize(1080, 1920);
    fl::application::setSystemLanguage(previousLanguage);
    KitScreens::TearDown();
  }
  /// Shows the result of the level being played and checks the layout; `lift` is how far the
  /// shown button should stand above its rest position.
  void showResult(bool win, float lift, const std::string& what) {
    SCOPED_TRACE(what);
    gameUI()->GameOver(win);
    step(2);
    ASSERT_TRUE(overUI()->node()->activeSelf());
    if (overUI()->getNewSkinPanel->activeSelf()) overUI()->BtnSureGetNewSkin();
    step();
    fl::Node* button = win ? overUI()->nextLevelBtnObj.get() : overUI()->restartGameBtnObj.get();
    fl::Vec3 rest = win ? overUI()->nextLevelBtnObjZeroPos : overUI()->restartGameBtnObjZeroPos;
    ASSERT_TRUE(button->activeInHierarchy());
    ASSERT_NEAR(button->localPosition().y - rest.y, lift, 0.01) << "the button's lift";
    checkLayout(*button);
    skinPicture.clear();
    if (overUI()->skinProgressObj->activeInHierarchy())
      skinPicture = overUI()->skinProgressSkinImg->spriteName();
    overUI()->BtnNext();
    step();
  }
  void checkLayout(fl::Node& lifted) {
    fl::Node* screen = overUI()->node();
    fl::ScreenBounds whole{{0, 0}, {float(GetParam().w), float(GetParam().h)}};
    fl::ScreenBounds b = fl::test::uiScreenBounds(lifted);
    EXPECT_TRUE(b.min.x >= whole.min.x - 0.5f && b.min.y >= whole.min.y - 0.5f &&
                b.max.x <= whole.max.x + 0.5f && b.max.y <= whole.max.y + 0.5f)
        << lifted.name() << " at " << text(b) << " leaves the screen";
    std::vector<Shown> shown = shownGraphics(screen);
    bool liftedSeen = false;
    for (const Shown& s : shown) liftedSeen |= s.part == &lifted;
    EXPECT_TRUE(liftedSeen) << "the lifted button is among the shown pictures";
    for (size_t i = 0; i < shown.size(); ++i)
      for (size_t j = i + 1; j < shown.size(); ++j) {
        const Shown& a = shown[i];
        const Shown& c = shown[j];
        if (a.part == c.part) continue;
        EXPECT_FALSE(fl::test::overlap(a.bounds, c.bounds))
            << a.node->path() << " " << text(a.bounds) << " lies over " << c.node->path() << " "
            << text(c.bounds);
      }
  }
  std::string previousLanguage;
  /// The picture of the skin the last result's progress bar leads to ("" when it had none).
  std::string skinPicture;
};

TEST_P(ResultLayout, TheLiftedButtonLandsOnFreeSpaceOnScreen) {
  startKit("wechat");
  bootWithKit();
  ASSERT_EQ(gm->trueGame, TrueGame::maroonKite);
  ui->mainUI->btnStartGamePvP();
  step();
  // Ten results in a row: the banner's height (315 by default) and the gap of 10, added to the
  // height the kit keeps, so each showing lifts 10 more. The fifth win fills the skin bar and
  // grants a character skin; from the seventh result on every character skin is owned, so the
  // bar leads to a toilet (a taller picture).
  const bool wins[] = {true, true, false, true, true, true, false, true, true, false};
  for (int i = 0; i < 10; ++i) {
    if (i == 6)
      for (const SkinData& s : gm->dataManager->skinDatas) gm->dataManager->AddOwnSkins(s.id);
    showResult(wins[i], 325.0f + 10.0f * i, "result " + std::to_string(i + 1));
    bool bar = wins[i] && i != 5;
    EXPECT_EQ(skinPicture.substr(0, skinPicture.find_first_of("0123456789")),
              bar ? (i < 6 ? "skin" : "toilet") : "")
        << "result " << i + 1;
  }
  // dashHall keeps the buttons at rest, raised only on tall screens.
  gm->trueGame = TrueGame::dashHall;
  float raise = float(GameOverUI::ButtonLift(GetParam().h));
  showResult(true, raise, "dashHall win");
  showResult(false, raise, "dashHall loss");
  // Every level's start and result went out (and no request is left open for the server's stop).
  EXPECT_TRUE(waitUntil([&] { return levelBodies().size() >= 25; }));
  EXPECT_EQ(levelBodies().size(), 25u) << "thirteen starts and twelve results";
}

INSTANTIATE_TEST_SUITE_P(Shapes, ResultLayout,
                         ::testing::Values(Shape{1080, 1920, "en"}, Shape{1080, 1920, "zh"},
                                           Shape{1080, 2340, "en"}, Shape{1080, 2520, "zh"},
                                           Shape{720, 1280, "en"}, Shape{540, 960, "zh"},
                                           Shape{1440, 2560, "en"}, Shape{1536, 2048, "zh"},
                                           Shape{810, 1080, "en"}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" +
                                  std::to_string(info.param.h) + "_" + info.param.lang;
                         });

}  // namespace
}  // namespace flushline::kittest
