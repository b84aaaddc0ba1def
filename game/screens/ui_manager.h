#pragma once
// UIManager: holds the screens (on the game root's "UICanvas") and finds them by name.
//
// The scene data names the screens once, in the "screens" map (Const::mainUI -> its screen
// component); Init hands every screen of that map the root. A screen on the canvas that the map
// leaves out, or a name whose reference does not resolve, is an error line at Init: no screen
// goes without its root in silence. The typed fields are views of the map for the callers that
// need a screen's own type.
#include <map>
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
  /// The tips panel (not a screen: it has no root and shows over every screen).
  fl::Ref<TipsUI> tipsUI;
  // Views of `screens` (set by Init).
  fl::Ref<LoadingUI> loadingUI;
  fl::Ref<MainUI> mainUI;
  fl::Ref<SignUI> signUI;
  fl::Ref<UIBase> skinUI;
  fl::Ref<UIBase> gameUI;
  fl::Ref<UIBase> gameOverUI;
  fl::Ref<LogUI> logUI;

  /// Gives every screen of the map the game root, then shows the main menu and the tips panel.
  /// A WiringProblem is logged first.
  void Init(fl::Node* rootObj);
  /// What is wrong with the screen map ("" when nothing): names whose reference finds no
  /// screen and canvas screens the map leaves out.
  std::string WiringProblem() const;
  /// The screen of that name in the map; null, with an error line, for any other name.
  UIBase* ScreenByName(const std::string& uiName) const;
  /// Every screen by its name, as the scene data lists them.
  const std::map<std::string, fl::Ref<UIBase>>& screens() const { return screens_; }
  /// The Escape key and the phone's back key: presses the Back button of the screen on top
  /// (the in-game screen's back, the result's home, the shop's and the sign-in's back); the
  /// main menu has none, so nothing happens there. True when a button was pressed.
  bool PressBack();
  /// PressBack on the running game's UI manager, if a game runs.
  static bool PressBackOfRunningGame();
  void load(const fl::Fields& fields) override;

 private:
  std::map<std::string, fl::Ref<UIBase>> screens_;
};

}  // namespace flushline
