#include "game/screens/ui_manager.h"

#include "engine/core/fields.h"
#include "engine/ui/button.h"
#include "game/screens/loading_ui.h"
#include "game/screens/log_ui.h"
#include "game/screens/main_ui.h"
#include "game/screens/sign_ui.h"
#include "game/screens/tips_ui.h"
#include "game/shell/const.h"

namespace flushline {

void UIManager::load(const fl::Fields& f) {
  f.getComponent("loadingUI", loadingUI);
  f.getComponent("tipsUI", tipsUI);
  f.getComponent("mainUI", mainUI);
  f.getComponent("signUI", signUI);
  f.getComponent("skinUI", skinUI);
  f.getComponent("gameUI", gameUI);
  f.getComponent("gameOverUI", gameOverUI);
  f.getComponent("logUI", logUI);
}

void UIManager::Init(fl::Node* rootObj) {
  for (UIBase* screen : {static_cast<UIBase*>(loadingUI.get()), static_cast<UIBase*>(mainUI.get()),
                         static_cast<UIBase*>(signUI.get()), skinUI.get(), gameUI.get(),
                         gameOverUI.get(), static_cast<UIBase*>(logUI.get())})
    if (screen) screen->root = rootObj;
  if (mainUI) mainUI->node()->setActive(true);
  if (tipsUI) tipsUI->node()->setActive(true);
}

namespace {
// The first active, pressable button of `screen` that runs the screen's back handler.
fl::Button* backButtonOf(fl::Node* n) {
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
  for (size_t i = canvas->children().size(); i-- > 0;) {
    fl::Node* screen = canvas->children()[i].get();
    if (!screen->activeInHierarchy()) continue;
    if (fl::Button* b = backButtonOf(screen)) return b->click();
  }
  return false;
}

bool UIManager::PressBackOfRunningGame() {
  fl::Node* root = fl::Node::findActive("Root");
  fl::Node* canvas = root ? root->find("UICanvas") : nullptr;
  auto* manager = canvas ? canvas->getComponent<UIManager>() : nullptr;
  return manager && manager->PressBack();
}

UIBase* UIManager::ScreenByName(const std::string& n) const {
  if (n == Const::loadingUI) return loadingUI.get();
  if (n == Const::mainUI) return mainUI.get();
  if (n == Const::signUI) return signUI.get();
  if (n == Const::skinUI) return skinUI.get();
  if (n == Const::gameUI) return gameUI.get();
  if (n == Const::gameOverUI) return gameOverUI.get();
  if (n == Const::logUI) return logUI.get();
  return nullptr;
}

}  // namespace flushline
