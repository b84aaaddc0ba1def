#pragma once
// GameOverUI: the result screen. Showing it settles the level just played: after a win the
// stored level advances and 100 coins are paid; a draw-path win (or skip) adds 0.2 to the skin
// progress, and a full bar grants the next unowned skin (character skins first, then toilets in
// catalogue order). Its buttons lead to the next level, a replay, a skip, the main menu and a
// rewarded-video bonus of 200 more coins.
#include <vector>

#include "engine/core/math.h"
#include "game/data/skin_data.h"
#include "game/screens/ui_base.h"

namespace fl {
class Image;
class Text;
}  // namespace fl

namespace flushline {

class CountUpText;

class GameOverUI : public UIBase {
  FL_COMPONENT(GameOverUI)
  fl::Ref<fl::Node> skinProgress;
  fl::Ref<fl::Node> winPanel, failPanel;
  fl::Ref<fl::Node> pveWinAniObj;
  fl::Ref<fl::Image> winImg, failImg;
  bool isWin = false;
  std::vector<fl::Ref<fl::Node>> imgLanguage;
  fl::Ref<fl::Node> getNewSkinPanel;
  fl::Ref<fl::Node> btnVedioGetTwoBeiCoins;
  /// The coin total (counting up to take in what a win earned) and what it earned ("+100").
  fl::Ref<CountUpText> coinsTex;
  fl::Ref<fl::Text> earnedTex;
  fl::Ref<fl::Node> skinProgressObj;
  fl::Ref<fl::Image> skinProgressImg;
  fl::Ref<fl::Image> skinProgressSkinImg;
  fl::Ref<fl::Image> getSkinPanelSkinImg;
  bool hasGetNewSkin = false;
  int getNewSkinID = 0;
  SkinType getSkinType = SkinType::Skin;
  fl::Ref<fl::Node> nextLevelBtnObj, restartGameBtnObj;
  fl::Vec3 nextLevelBtnObjZeroPos, restartGameBtnObjZeroPos;

  /// Every character and toilet skin of the catalogue is owned (list lengths compared).
  bool hasAllSkins() const;
  /// How far the two buttons rise for a screen of that height: (height / 1080) * 70, whole.
  static int ButtonLift(int screenHeight);

  void BtnNext();
  void BtnRePlay();
  void BtnSkip();
  void BtnBack();
  void BtnGetTwoBeiCoins();
  void BtnSureGetNewSkin();

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void load(const fl::Fields& fields) override;

 private:
  /// Shows "+earned" (hidden when nothing was earned) and counts the coin total up to the
  /// stored one from `coinsBefore`.
  void showEarned(int coinsBefore, int earned);
  void settleSkinProgress();
  void showNewSkinPanel();
};

}  // namespace flushline
