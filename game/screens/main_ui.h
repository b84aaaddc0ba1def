#pragma once
// The main menu: logo, the level of each mode, the worn man's skin, coins and the sound
// switch; starts either mode, opens the shop and the sign-in, and opens the sign-in by itself
// once a run when one is due (with the kit off, or when the kit's "auto_sign" is "true").
//
// With the kit on, each enable registers the kit's ready callback: on Android the menu ads
// (privacy widget in Chinese, banner 1, more-games widget, native icon, then the layout by the
// kit's "isHideDashHallMode"); on the mini-game banner 1, custom ads 1 and 2 and both modes;
// in the editor both modes, then the Android menu ads. Disabling hides the Android icon (once
// the kit is ready) or the mini-game custom ads.
#include <vector>

#include "game/screens/ui_base.h"

namespace fl {
class Text;
}

namespace flushline {

enum class ContorlGameModeEnum { OpenAllMode = 0, OpenMaoXianModeOnly = 1 };

class MainUI : public UIBase {
  FL_COMPONENT(MainUI)
  fl::Ref<fl::Node> curPvELevNumShiObj, curPvELevNumGeObj;
  fl::Ref<fl::Node> curPvPLevNumShiObj, curPvPLevNumGeObj;
  fl::Ref<fl::Node> curPvELevNumShiObjAlone, curPvELevNumGeObjAlone;
  fl::Ref<fl::Node> chara;
  std::vector<fl::Ref<fl::Node>> languageImgObjs;
  std::vector<fl::Ref<fl::Node>> languageAniObjs;
  bool toDayHasOpenSinePage = false;
  fl::Ref<fl::Text> goldCoinsTex;
  std::vector<fl::Ref<fl::Node>> chuangGuanModeAlone;
  std::vector<fl::Ref<fl::Node>> allMode;
  fl::Ref<fl::Node> logos;

  void ContorlGameModeActive(ContorlGameModeEnum mode);
  void BtnSound();
  void btnStartGamePvP();
  void btnStartGamePvE();
  void btnSkinShop();
  void btnSignUI();
  /// Opens the sign-in by itself when one is due and it has not done so in this run.
  void CanOpenSignUI();

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  /// The kit's ready callback for the running platform.
  void onKitReady();
  /// The Android menu ads, in order (the editor shows them too).
  void showAndroidMenuAds();
  void load(const fl::Fields& fields) override;

 private:
  void startMode(GameMode mode);
};

}  // namespace flushline
