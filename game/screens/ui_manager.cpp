#include "game/screens/ui_manager.h"

#include "engine/core/fields.h"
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
