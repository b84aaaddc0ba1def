#pragma once
// UIManager: holds the screens (on the game root's "UICanvas") and finds them by name.
#include <string>

#include "engine/core/component.h"
#include "engine/core/node.h"

namespace flushline {

class UIBase;
class TipsUI;
class LoadingUI;
class LogUI;
class MainUI;
class SignUI;

class UIManager : public fl::Component {
  FL_COMPONENT(UIManager)
  fl::Ref<LoadingUI> loadingUI;
  fl::Ref<TipsUI> tipsUI;
  fl::Ref<MainUI> mainUI;
  fl::Ref<SignUI> signUI;
  fl::Ref<UIBase> skinUI;
  fl::Ref<UIBase> gameUI;
  fl::Ref<UIBase> gameOverUI;
  fl::Ref<LogUI> logUI;

  /// Gives every screen the game root, then shows the main menu and the tips panel.
  void Init(fl::Node* rootObj);
  /// The screen named by one of the screen names; null for any other name.
  UIBase* ScreenByName(const std::string& uiName) const;
  /// The Escape key and the phone's back key: presses the Back button of the screen on top
  /// (the in-game screen's back, the result's home, the shop's and the sign-in's back); the
  /// main menu has none, so nothing happens there. True when a button was pressed.
  bool PressBack();
  /// PressBack on the running game's UI manager, if a game runs.
  static bool PressBackOfRunningGame();
  void load(const fl::Fields& fields) override;
};

}  // namespace flushline
