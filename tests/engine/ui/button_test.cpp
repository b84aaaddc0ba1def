#include "engine/ui/button.h"

#include <gtest/gtest.h>

#include "engine/core/dump_info.h"
#include "engine/core/node_template.h"
#include "engine/core/registry.h"
#include "engine/ui/click_handlers.h"
#include "engine/ui/ui_components.h"
#include "engine/ui/ui_driver.h"
#include "ui_fixture.h"

namespace fl::test {
namespace {

// A screen component that offers handlers by name, as game screens do.
class Screen : public Component {
  FL_COMPONENT(Screen)
 public:
  std::vector<std::string>* journal = nullptr;
  void awake() override {
    for (const char* name : {"BtnStart", "BtnBack"})
      ui::addClickHandler(*this, name, [this, name] {
        if (journal) journal->push_back(std::string(node()->name()) + "." + name);
      });
  }
};

class Buttons : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    registerUiComponents();
    registry::add<Screen>();
    screen = Node::create("MainUI", canvas->node());
    screen->addComponent<RectTransform>()->setSizeDelta({1080, 1920});
    screen->addComponent<Screen>()->journal = &journal;
  }
  Button* button(const char* name, Vec2 at, const char* handler, Node* parent = nullptr) {
    Image* img = image(name, at, {200, 100}, parent ? parent : screen);
    auto* b = img->node()->addComponent<Button>();
    b->setHandlerName(handler);
    // A button takes the pointer's presses once it has been on screen a moment: frames with
    // the pointer left alone.
    PointerState kept = world.pointer();
    wait(ui::kPressGuardSeconds);
    world.pointer() = kept;
    return b;
  }
  // Canvas units to screen pixels at scale 1: the canvas centre is the screen centre.
  static Vec2 px(Vec2 canvasPoint) { return {540 + canvasPoint.x, 960 + canvasPoint.y}; }

  Node* screen = nullptr;
  std::vector<std::string> journal;
};

TEST_F(Buttons, PressAndReleaseOverTheButtonClicksOnce) {
  button("Start", {0, 0}, "BtnStart");
  frame(true, true, false, px({10, 10}));
  EXPECT_TRUE(journal.empty()) << "a press alone does not click";
  frame(false, true, false, px({20, 10}));
  frame(false, false, true, px({20, 10}));
  EXPECT_EQ(journal, std::vector<std::string>{"MainUI.BtnStart"});
  frame(false, false, false, px({20, 10}));
  EXPECT_EQ(journal.size(), 1u);
  frame(true, false, true, px({0, 0}));
  EXPECT_EQ(journal.size(), 2u) << "press and release in one frame click";
}

TEST_F(Buttons, ReleasingAwayFromTheButtonDoesNotClick) {
  button("Start", {0, 0}, "BtnStart");
  frame(true, true, false, px({0, 0}));
  frame(false, false, true, px({300, 0}));
  EXPECT_TRUE(journal.empty());
  frame(true, true, false, px({300, 0}));  // pressed off the button, released on it
  frame(false, false, true, px({0, 0}));
  EXPECT_TRUE(journal.empty());
}

TEST_F(Buttons, OnlyTheTopmostTargetTakesThePress) {
  button("Under", {0, 0}, "BtnBack");
  button("Over", {50, 0}, "BtnStart");  // later sibling: drawn on top, overlaps at x 0..100
  tap(px({60, 0}));
  EXPECT_EQ(journal, std::vector<std::string>{"MainUI.BtnStart"});
  journal.clear();
  tap(px({-60, 0}));
  EXPECT_EQ(journal, std::vector<std::string>{"MainUI.BtnBack"}) << "only Under is there";
  journal.clear();
  Image* cover = image("Cover", {0, 0}, {1080, 1920});  // a full-screen image above both
  cover->setColor({0, 0, 0, 0});
  tap(px({60, 0}));
  EXPECT_TRUE(journal.empty()) << "an invisible image still blocks";
  EXPECT_TRUE(ui::pointerOverUi(px({60, 0})));
  cover->setRaycastTarget(false);
  tap(px({60, 0}));
  EXPECT_EQ(journal, std::vector<std::string>{"MainUI.BtnStart"});
}

TEST_F(Buttons, APressOnAChildGraphicReachesTheButtonAbove) {
  Button* b = button("Start", {0, 0}, "BtnStart");
  image("Label", {0, 0}, {100, 50}, b->node());
  tap(px({0, 0}));
  EXPECT_EQ(journal, std::vector<std::string>{"MainUI.BtnStart"});
}

TEST_F(Buttons, HandlersComeFromTheNodeOrTheNearestAncestorThatOffersThem) {
  Node* inner = Node::create("Popup", screen);
  inner->addComponent<RectTransform>()->setSizeDelta({500, 500});
  inner->addComponent<Screen>()->journal = &journal;
  button("Start", {0, 0}, "BtnStart", inner);
  tap(px({0, 0}));
  EXPECT_EQ(journal, std::vector<std::string>{"Popup.BtnStart"}) << "nearest first";
  journal.clear();
  Button* lost = button("Lost", {300, 300}, "BtnNowhere");
  int runs = 0;
  lost->addListener([&] { ++runs; });
  testing::internal::CaptureStderr();
  tap(px({300, 300}));
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("BtnNowhere"), std::string::npos) << err;
  EXPECT_EQ(runs, 1) << "listeners still run";
}

TEST_F(Buttons, NotInteractableTakesThePressButNeverClicks) {
  Button* b = button("Start", {0, 0}, "BtnStart");
  b->setInteractable(false);
  tap(px({0, 0}));
  EXPECT_TRUE(journal.empty());
  EXPECT_TRUE(ui::pointerOverUi(px({0, 0})));
  EXPECT_EQ(b->targetGraphic()->stateTint().a, 0.5f) << "disabled look";
  b->setInteractable(true);
  tap(px({0, 0}));
  EXPECT_EQ(journal.size(), 1u);
}

TEST_F(Buttons, PressedLookWhileHeldOverTheButton) {
  Button* b = button("Start", {0, 0}, "BtnStart");
  Graphic* g = b->targetGraphic();
  frame(true, true, false, px({0, 0}));
  EXPECT_LT(g->stateTint().r, 1) << "tinted while pressed";
  EXPECT_LT(g->drawnColor().r, 1);
  frame(false, true, false, px({400, 0}));
  EXPECT_EQ(g->stateTint().r, 1) << "dragged off: normal look";
  frame(false, true, false, px({0, 0}));
  EXPECT_LT(g->stateTint().r, 1) << "back over it";
  frame(false, false, true, px({0, 0}));
  EXPECT_EQ(g->stateTint().r, 1);
}

TEST_F(Buttons, ListenersRunAfterTheNamedHandlerAndAreNotCopied) {
  Button* b = button("Start", {0, 0}, "BtnStart");
  int id = b->addListener([&] { journal.push_back("listener"); });
  b->click();
  EXPECT_EQ(journal, (std::vector<std::string>{"MainUI.BtnStart", "listener"}));
  Node* copy = Node::instantiate(b->node(), screen);
  journal.clear();
  copy->getComponent<Button>()->click();
  EXPECT_EQ(journal, std::vector<std::string>{"MainUI.BtnStart"});
  b->removeListener(id);
  journal.clear();
  b->click();
  EXPECT_EQ(journal, std::vector<std::string>{"MainUI.BtnStart"});
}

TEST_F(Buttons, SceneDataBindsTheHandlerByName) {
  auto t = NodeTemplate::parse(R"({"name": "Menu", "components": [{"type": "Screen"},
      {"type": "RectTransform", "sizeDelta": [1080, 1920]}],
    "children": [{"name": "BtnGo", "components": [
      {"type": "RectTransform", "sizeDelta": [300, 120], "anchoredPosition": [0, -500]},
      {"type": "Image", "color": "#00ff00"},
      {"type": "Button", "onClick": "BtnBack", "interactable": true}]}]})",
                               "menu.json");
  ASSERT_TRUE(t);
  Node* menu = t->instantiate(canvas->node(), false);
  menu->getComponent<Screen>()->journal = &journal;
  wait(ui::kPressGuardSeconds);  // on screen a moment
  tap(px({0, -500}));
  EXPECT_EQ(journal, std::vector<std::string>{"Menu.BtnBack"});
  DumpInfo info;
  menu->find("BtnGo")->getComponent<Button>()->describe(info);
  EXPECT_EQ(info.extra["onClick"], "BtnBack");
  EXPECT_EQ(info.extra["interactable"], "True");
}

TEST_F(Buttons, ScriptsClickByPathAndPressByHandlerName) {
  button("Start", {0, 0}, "BtnStart");
  Button* back = button("Back", {0, 300}, "BtnBack");
  testing::internal::CaptureStderr();
  EXPECT_TRUE(ui::clickButton("Canvas/MainUI/Start"));
  EXPECT_TRUE(ui::pressHandler("BtnBack"));
  EXPECT_EQ(journal, (std::vector<std::string>{"MainUI.BtnStart", "MainUI.BtnBack"}));
  struct Case {
    const char* what;
    ui::UiActionResult result;
    const char* reason;
  };
  back->setInteractable(false);
  button("Start2", {0, -300}, "BtnStart");
  std::vector<Case> cases;
  cases.push_back({"no node", ui::clickButton("Canvas/MainUI/Nope"), "no active node"});
  cases.push_back({"no button", ui::clickButton("Canvas/MainUI"), "has no Button"});
  cases.push_back({"not interactable", ui::clickButton("Canvas/MainUI/Back"), "not interactable"});
  cases.push_back({"none", ui::pressHandler("BtnMissing"), "no active button"});
  cases.push_back({"several", ui::pressHandler("BtnStart"), "Canvas/MainUI/Start2"});
  cases.push_back({"press not interactable", ui::pressHandler("BtnBack"), "not interactable"});
  screen->find("Start2")->setActive(false);
  cases.push_back({"inactive ones do not count", ui::pressHandler("BtnStart"), ""});
  testing::internal::GetCapturedStderr();
  for (auto& c : cases) {
    if (*c.reason == 0) {
      EXPECT_TRUE(c.result.ok) << c.what << ": " << c.result.error;
      continue;
    }
    EXPECT_FALSE(c.result.ok) << c.what;
    EXPECT_NE(c.result.error.find(c.reason), std::string::npos) << c.what << ": " << c.result.error;
  }
  EXPECT_EQ(journal.size(), 3u);
}

TEST_F(Buttons, PointerOverUiFollowsRaycastTargetsAndTheFramesPress) {
  Button* b = button("Start", {0, 0}, "BtnStart");
  EXPECT_TRUE(ui::pointerOverUi(px({0, 0})));
  EXPECT_FALSE(ui::pointerOverUi(px({400, 400})));
  // The handler hides the UI inside the frame of the press: the press still belongs to the UI.
  ui::addClickHandler(*screen->getComponent<Screen>(), "BtnStart",
                      [&] { screen->setActive(false); });
  frame(true, false, true, px({0, 0}));
  EXPECT_FALSE(b->node()->activeInHierarchy());
  EXPECT_TRUE(ui::pointerOverUi(px({0, 0}))) << "this frame's press";
  world.step(1 / 60.f);
  world.pointer() = {};
  world.step(1 / 60.f);
  EXPECT_FALSE(ui::pointerOverUi(px({0, 0})));
}

// A screen takes no press in the frame it is shown: a click that opens it and a second press
// in the same frame (a double tap the window gathers into one frame, or two script clicks)
// leave its buttons alone; from the next frame on they click.
TEST_F(Buttons, AButtonShownThisFrameTakesNoPress) {
  Node* next = Node::create("NextUI", canvas->node());
  next->addComponent<RectTransform>()->setSizeDelta({1080, 1920});
  next->addComponent<Screen>()->journal = &journal;
  Button* go = button("Go", {0, 0}, "BtnStart", next);
  next->setActive(false);
  button("Open", {0, 300}, "BtnBack");
  ui::addClickHandler(*screen->getComponent<Screen>(), "BtnBack", [&] { next->setActive(true); });
  world.step(1 / 60.f);  // drawn once

  testing::internal::CaptureStderr();
  ASSERT_TRUE(ui::clickButton("Canvas/MainUI/Open"));
  ui::UiActionResult second = ui::clickButton("Canvas/NextUI/Go");
  EXPECT_FALSE(second.ok) << "the second click of the same step lands on a screen not drawn yet";
  EXPECT_NE(second.error.find("shown this frame"), std::string::npos) << second.error;
  EXPECT_FALSE(ui::pressHandler("BtnStart").ok);
  EXPECT_FALSE(go->seen());
  // The pointer in the same frame: pressed and released on the new screen's button.
  frame(true, false, true, px({0, 0}));
  testing::internal::GetCapturedStderr();
  EXPECT_TRUE(journal.empty()) << "nothing clicked on the screen shown this frame";
  EXPECT_TRUE(ui::pointerOverUi(px({0, 0}))) << "the press still belongs to the UI";

  EXPECT_TRUE(go->seen());
  EXPECT_TRUE(ui::clickButton("Canvas/NextUI/Go"));
  EXPECT_EQ(journal, std::vector<std::string>{"NextUI.BtnStart"}) << "drawn once, a script clicks";
}

// A real double tap is a few frames apart: its second tap lands on the screen the first one
// opened (here a button at the same place) and must not press it.
TEST_F(Buttons, ThePointerReachesANewScreenOnlyOnceItHasBeenShownAMoment) {
  Node* next = Node::create("NextUI", canvas->node());
  next->addComponent<RectTransform>()->setSizeDelta({1080, 1920});
  next->addComponent<Screen>()->journal = &journal;
  button("Go", {0, 0}, "BtnStart", next);
  button("Open", {0, 0}, "BtnBack");
  ui::addClickHandler(*screen->getComponent<Screen>(), "BtnBack", [&] {
    screen->setActive(false);
    next->setActive(true);
  });
  struct Case {
    int framesBetween;  // from the first tap's release to the second tap's press
    bool clicks;
  };
  for (Case c : {Case{1, false}, Case{6, false}, Case{15, false}, Case{20, true}}) {
    next->setActive(false);
    screen->setActive(true);
    wait(ui::kPressGuardSeconds);
    journal.clear();
    frame(true, true, false, px({0, 0}));
    frame(false, false, true, px({0, 0}));
    ASSERT_TRUE(next->activeSelf()) << "the first tap opened the next screen";
    wait((c.framesBetween - 1) / 60.0);
    frame(true, true, false, px({0, 0}));
    frame(false, false, true, px({0, 0}));
    EXPECT_EQ(journal.size(), c.clicks ? 1u : 0u) << c.framesBetween << " frames apart";
    EXPECT_TRUE(ui::pointerOverUi(px({0, 0})));
  }
}

// A tap closing a popup uncovers the buttons behind it without showing them anew: within a
// moment of a click only the same button takes the next press.
TEST_F(Buttons, WithinAMomentOfAClickOnlyTheClickedButtonTakesTheNextPress) {
  button("Behind", {0, 0}, "BtnStart");
  Node* popup = Node::create("Popup", screen);
  popup->addComponent<RectTransform>()->setSizeDelta({600, 600});
  popup->addComponent<Image>();
  button("Close", {0, 0}, "BtnBack", popup);
  ui::addClickHandler(*screen->getComponent<Screen>(), "BtnBack", [&] {
    journal.push_back("close");
    popup->setActive(false);
  });
  frame(true, true, false, px({0, 0}));
  frame(false, false, true, px({0, 0}));
  frame(true, true, false, px({0, 0}));
  frame(false, false, true, px({0, 0}));
  EXPECT_EQ(journal, std::vector<std::string>{"close"}) << "the second tap pressed nothing";
  wait(ui::kPressGuardSeconds);
  tap(px({0, 0}));
  EXPECT_EQ(journal, (std::vector<std::string>{"close", "MainUI.BtnStart"}));
  // The same button twice in quick succession still clicks twice.
  for (int i = 0; i < 2; ++i) {
    frame(true, true, false, px({0, 0}));
    frame(false, false, true, px({0, 0}));
  }
  EXPECT_EQ(journal.size(), 4u);
}

// A finger already down when a button appears under it is no press on it, however long held.
TEST_F(Buttons, AFingerDownBeforeAButtonAppearsNeverClicksIt) {
  Button* late = button("Late", {0, 0}, "BtnStart");
  late->node()->setActive(false);
  frame(true, true, false, px({0, 0}));
  late->node()->setActive(true);
  for (int i = 0; i < 60; ++i) frame(false, true, false, px({0, 0}));
  frame(false, false, true, px({0, 0}));
  EXPECT_TRUE(journal.empty());
  wait(ui::kPressGuardSeconds);
  tap(px({0, 0}));
  EXPECT_EQ(journal, std::vector<std::string>{"MainUI.BtnStart"});
}

}  // namespace
}  // namespace fl::test
