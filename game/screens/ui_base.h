#pragma once
// UIBase: the base of every screen. A screen is a UI panel node switched on and off by name;
// its set-up runs in its enable handler, so showing a screen refreshes it. UIBase links every
// screen to the managers and gives the shared operations: screens and scene groups by name,
// tips, the on-screen log, digit and language pictures, character skins, rewarded videos.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/node.h"
#include "game/shell/enums.h"

namespace flushline {

class DataManager;
class GameManager;
class GameSceneManager;
class UIManager;

class UIBase : public fl::Component {
 public:
  using AdSuccessHander = std::function<void()>;

  fl::Ref<DataManager> dataManager;
  fl::Ref<GameManager> gameManager;
  Language language = Language::Chinese;
  fl::Ref<UIManager> uiManager;
  fl::Ref<GameSceneManager> gameSceneManager;
  fl::Ref<fl::Node> root;      // set by UIManager.Init
  fl::Ref<fl::Node> uiCanvas;  // the "UICanvas" child of root

  /// The creation step: links to the managers through `root`. Derived screens call it first.
  void awake() override;

  void ShowUI(const std::string& uiName);
  void HideUI(const std::string& uiName);
  void ShowScene(const std::string& sceneName);
  void HideScene(const std::string& sceneName);
  void showTip(const std::string& tip);
  void ShowLog(const std::string& str);
  /// The image on `obj` gets the sprite `imgPath` from the image bundle, at native size.
  void SetImgimg(fl::Node* obj, const std::string& imgPath);
  /// The skeleton of `chara` becomes skin `skinID`, re-initialised over the previous one.
  void SetCharacterSkin(fl::Node* chara, int skinID);
  /// Every image node gets the sprite "CN_"/"EN_" + uiName + "_" + its own name.
  void initLanguageImg(const std::vector<fl::Ref<fl::Node>>& imgLanguage,
                       const std::string& uiName);
  /// Up to two digits with digit sprites; a tens node shows only above 9.
  void SetNumImg(fl::Node* shiObj, fl::Node* geObj, int targetNum);
  /// The rewarded-video flow. With the kit off the reward is granted at once and the sound is
  /// untouched. With the kit on: both sources muted, then the kit's video; a reward unmutes
  /// (unless the stored "sound" is "soundOff") and runs the handler; a failure shows the tip
  /// "视频奖励失败" / "Video reward failed" and unmutes the same way, without the handler. A kit
  /// that never started (no ad manager) counts as a failure. While the video shows the game's
  /// time stands still (VideoPause). The reward is applied only while `stillWanted` holds (by
  /// default: this screen still shows), else dropped with a log line.
  void showAdVedeio(AdSuccessHander adSuccessHander, std::function<bool()> stillWanted = {});

  /// With the kit on: the screen's banner at `bannerLocation` and the interstitial of location
  /// 2 (on Android only when one of the configuration flags `keys` is true, on the mini-game
  /// always; nothing on other platforms).
  static void ShowScreenAds(int bannerLocation, std::initializer_list<const char*> keys);

  /// The sprite name `initLanguageImg` asks for.
  static std::string LanguageImgName(Language language, const std::string& uiName,
                                     const std::string& nodeName);

 protected:
  /// Binds a button handler name of this screen's buttons to a member.
  void bindButton(const std::string& handlerName, std::function<void()> fn);
  /// Skips the creation step (the log panel links to nothing).
  bool linksManagers = true;
};

}  // namespace flushline
