#pragma once
// The skin shop: character skins and toilet skins on two tabs. Every catalogue entry has a fixed
// item node (the n-th node of a list is id n). An item not owned shows its coin price or a video
// counter; an owned one shows whether it is in use. A click buys, unlocks by rewarded video, or
// puts the item to use (character skins go to the man or the woman by the entry's sex; the
// toilet is the one of the cut mode). Buying never puts an item to use.
//
// Item node children: "imgToiletOrSkin" (picture), "own" with "own/imgUsing" and "own/imgUse",
// "notOwn" with "notOwn/buy" (text "notOwn/buy/priceTex") and "notOwn/ad" (text
// "notOwn/ad/watchTxt"). The item node itself is the button.
#include <map>
#include <vector>

#include "game/data/skin_data.h"
#include "game/screens/ui_base.h"

namespace fl {
class Text;
}

namespace flushline {

enum class SkinUIPage { skin = 0, toilet = 1 };

class SkinUI : public UIBase {
  FL_COMPONENT(SkinUI)
  fl::Ref<fl::Node> skinSelect, skinNotSelect;
  fl::Ref<fl::Node> toiletSelect, toiletNotSelect;
  fl::Ref<fl::Text> goldCoinsTex;
  SkinUIPage curSkinUIPage = SkinUIPage::skin;
  /// Videos watched towards each item's unlock, by id; 0 from creation on (one video unlocks).
  std::map<int, int> skinsAdWatchDic;
  std::map<int, int> toiletAdWatchDic;
  fl::Ref<fl::Node> skinList, toiletList;
  std::vector<fl::Ref<fl::Node>> skinNodes;    // one per character skin, catalogue order
  std::vector<fl::Ref<fl::Node>> toiletNodes;  // one per toilet skin, catalogue order
  std::vector<fl::Ref<fl::Node>> languageImgObjs;

  void BtnSkinPage();
  void BtnToiletPage();
  void BtnBack();
  /// The tab faces and lists of `curSkinUIPage`.
  void SetSelctPage();
  /// Every item's owned, in-use, price and video-counter state from the player data.
  void SetToiletSkinList();
  /// What a click on toilet item `id` does: put to use, buy, or unlock by video.
  void ToiletClick(int id, const SkinData& entry);
  /// What a click on character-skin item `id` does.
  void SkinClick(int id, const SkinData& entry);

  /// The shop's tip texts in the current language.
  static const char* NotEnoughCoinsTip(Language language);
  static const char* BoughtTip(Language language);
  static const char* UnlockedTip(Language language);

  void awake() override;
  void onEnable() override;
  void load(const fl::Fields& fields) override;

 private:
  enum class Kind { skin, toilet };
  void setUpItems(Kind kind);
  void refreshItems(Kind kind);
  /// Buys (price > 0) or unlocks by video (price 0) an item that is not owned.
  void acquire(Kind kind, int id, const SkinData& entry);
  void showCoins();
};

}  // namespace flushline
