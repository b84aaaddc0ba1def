/*
 * Keeps the map from screen names to screens, hands them the game root and finds the button that
 * the back key should press. load() fills the map, and Init() must follow before any linked screen
 * is shown, since UIBase::awake() hides a screen that has no root. After that screens reach each
 * other by name through ScreenByName().
 */
#include "game/screens/ui_manager.h"

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "game/screens/loading_ui.h"
#include "game/screens/log_ui.h"
#include "game/screens/main_ui.h"
#include "game/screens/sign_ui.h"
#include "game/screens/tips_ui.h"
#include "game/shell/const.h"

namespace flushline {

void UIManager::load(const fl::Fields& f) {
  f.getComponent("tipsUI", tipsUI);
  f.getComponentMap("screens", screens_);
}

namespace {
// The screen `name` of the map as a T; null, with an error line, when it is absent or another
// type.
template <class T>
T* typedScreen(const std::map<std::string, fl::Ref<UIBase>>& screens, const char* name) {
  auto it = screens.find(name);
  // The cast gives null for a null entry as well as for a screen of another type, so both end in
  // the same error line.
  T* typed = it == screens.end() ? nullptr : dynamic_cast<T*>(it->second.get());
  if (!typed)
    fl::log::error(std::string("UIManager: the scene data's screens have no \"") + name +
                   "\" of its type");
  return typed;
}
}  // namespace

// Checks both directions: names without a component, and screens directly under the canvas that
// the map does not list. Findings are joined with ", " and an empty result means the wiring is
// complete. Deeper nodes are not searched.
std::string UIManager::WiringProblem() const {
  std::string problem;
  auto add = [&problem](const std::string& what) {
    problem += (problem.empty() ? "" : ", ") + what;
  };
  for (auto& [name, screen] : screens_)
    if (!screen) add("screen \"" + name + "\" names no screen component");
  for (auto& child : node()->children()) {
    auto* screen = child->getComponent<UIBase>();
    if (!screen) continue;
    bool listed = false;
    for (auto& [name, s] : screens_) listed = listed || s.get() == screen;
    if (!listed)
      add("canvas node \"" + child->name() + "\" holds a screen the screens do not name");
  }
  return problem;
}

void UIManager::Init(fl::Node* rootObj) {
  loadingUI = typedScreen<LoadingUI>(screens_, Const::loadingUI);
  mainUI = typedScreen<MainUI>(screens_, Const::mainUI);
  signUI = typedScreen<SignUI>(screens_, Const::signUI);
  // Checked only as a UIBase, so a screen of the wrong kind under these three names is not noticed
  // here.
  skinUI = typedScreen<UIBase>(screens_, Const::skinUI);
  gameUI = typedScreen<UIBase>(screens_, Const::gameUI);
  gameOverUI = typedScreen<UIBase>(screens_, Const::gameOverUI);
  logUI = typedScreen<LogUI>(screens_, Const::logUI);
  if (std::string problem = WiringProblem(); !problem.empty())
    fl::log::error("UIManager: " + problem + "; those screens have no root");
  // Every listed screen gets the root before the menu is switched on below; in the other order the
  // menu's awake() would find none and hide the menu.
  for (auto& [name, screen] : screens_)
    if (screen) screen->root = rootObj;
  if (mainUI) mainUI->node()->setActive(true);
  if (tipsUI) tipsUI->node()->setActive(true);
}

namespace {
// The first active, pressable button of `screen` that runs the screen's back handler.
fl::Button* backButtonOf(fl::Node* n) {
  // An inactive node ends the search for its whole branch. Otherwise the node itself is tried
  // first, then its children in order, depth first.
  if (!n || !n->activeInHierarchy()) return nullptr;
  if (auto* b = n->getComponent<fl::Button>();
      b && b->handlerName() == "BtnBack" && b->interactable() && b->isActiveAndEnabled())
    return b;
  for (auto& child : n->children())
    if (fl::Button* b = backButtonOf(child.get())) return b;
  return nullptr;
}
}  // namespace

bool UIManager::PressBack() {
  // Screens drawn later lie on top: the last active one with a back button takes the key.
  fl::Node* canvas = node();
  // Counts down from the last child; the test comes before the decrement, so index 0 is still
  // visited and an empty canvas ends at once.
  for (size_t i = canvas->children().size(); i-- > 0;) {
    fl::Node* screen = canvas->children()[i].get();
    if (!screen->activeInHierarchy()) continue;
    // The result of this click is final: screens further down are not tried even if it returns
    // false.
    if (fl::Button* b = backButtonOf(screen)) return b->click();
  }
  return false;
}

// Starts from the active "Root" node, so it needs no manager at hand and returns false when no
// game is running.
bool UIManager::PressBackOfRunningGame() {
  fl::Node* root = fl::Node::findActive("Root");
  fl::Node* canvas = root ? root->find("UICanvas") : nullptr;
  auto* manager = canvas ? canvas->getComponent<UIManager>() : nullptr;
  return manager && manager->PressBack();
}

UIBase* UIManager::ScreenByName(const std::string& n) const {
  auto it = screens_.find(n);
  // A listed name with a null component returns null without an error line, so callers test the
  // result either way.
  if (it != screens_.end()) return it->second.get();
  fl::log::error("UIManager: no screen is named \"" + n + "\"");
  return nullptr;
}

}  // namespace flushline
