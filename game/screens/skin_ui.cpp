/*
 * Draws two lists of shop cards from the catalogue and the player data, and turns clicks on them
 * into use, purchase or a video unlock. At creation setUpItems() fills each card and attaches its
 * click listener; after that refreshItems() redraws the state on each opening and click. A click
 * on an owned item puts it to use, a click on another goes through acquire(). Cards, catalogue
 * entries and ownership lists are tied together by one id, the position plus one.
 */
#include "game/screens/skin_ui.h"

#include <string>

#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/storage/stored_settings.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/data_manager.h"
#include "game/shell/const.h"
#include "game/shell/game_manager.h"
#include "kit/ads/lm_ad_location.h"

namespace flushline {

namespace {

void showShopAds() {
  UIBase::ShowScreenAds(kit::LmAdLocation::Skin, {"isInterstitial_Toilet", "isInterstitial_Skin"});
}

// A null item or a missing child is passed over silently, so a card may lack some of its parts.
void setActive(fl::Node* item, const char* path, bool on) {
  if (fl::Node* n = item ? item->find(path) : nullptr) n->setActive(on);
}

void setText(fl::Node* item, const char* path, const std::string& value) {
  fl::Node* n = item ? item->find(path) : nullptr;
  if (auto* t = n ? n->getComponent<fl::Text>() : nullptr) t->setText(value);
}

bool contains(const std::vector<int>& ids, int id) {
  for (int i : ids)
    if (i == id) return true;
  return false;
}

}  // namespace

const char* SkinUI::NotEnoughCoinsTip(Language l) {
  return l == Language::Chinese ? "金币不足" : "Insufficient gold coins";
}
const char* SkinUI::BoughtTip(Language l) {
  return l == Language::Chinese ? "购买成功" : "Purchase succeeded";
}
const char* SkinUI::UnlockedTip(Language l) {
  return l == Language::Chinese ? "获得新皮肤" : "Get new skin";
}

void SkinUI::load(const fl::Fields& f) {
  f.getNode("skinSelect", skinSelect);
  f.getNode("skinNotSelect", skinNotSelect);
  f.getNode("toiletSelect", toiletSelect);
  f.getNode("toiletNotSelect", toiletNotSelect);
  f.getComponent("goldCoinsTex", goldCoinsTex);
  f.getNode("skinList", skinList);
  f.getNode("toiletList", toiletList);
  f.getNodes("skinNodes", skinNodes);
  f.getNodes("toiletNodes", toiletNodes);
  f.getNodes("languageImgObjs", languageImgObjs);
}

void SkinUI::awake() {
  UIBase::awake();
  bindButton("BtnSkinPage", [this] { BtnSkinPage(); });
  bindButton("BtnToiletPage", [this] { BtnToiletPage(); });
  bindButton("BtnBack", [this] { BtnBack(); });
  setUpItems(Kind::toilet);
  setUpItems(Kind::skin);
  initLanguageImg(languageImgObjs, Const::skinUI);
}

// Does the part of a card that is set once: picture, first texts and click listener. It runs once
// per kind, from awake(); a second run would add a second listener to each button and handle each
// click twice.
void SkinUI::setUpItems(Kind kind) {
  if (!dataManager) return;
  bool toilets = kind == Kind::toilet;
  const auto& entries = toilets ? dataManager->toiletDatas : dataManager->skinDatas;
  auto& nodes = toilets ? toiletNodes : skinNodes;
  auto& watched = toilets ? toiletAdWatchDic : skinsAdWatchDic;
  const char* picture = toilets ? "toilet" : "skin";
  if (entries.size() != nodes.size())
    fl::log::error(std::string("SkinUI: ") + std::to_string(entries.size()) + " " + picture +
                   " entries in the catalogue but " + std::to_string(nodes.size()) +
                   " item nodes; the extra ones are left out");
  // Entry 0 pairs with node 0 as id 1 and gets the sprite "skin1" or "toilet1". Stopping at the
  // shorter list keeps both indexes in range when the counts differ.
  for (size_t i = 0; i < entries.size() && i < nodes.size(); ++i) {
    int id = static_cast<int>(i) + 1;
    // Copied because the listeners keep it beyond this loop. A click charges the price copied here
    // while refreshItems() shows the one in the catalogue, so the two agree only as long as the
    // catalogue stays unchanged after creation.
    const SkinData entry = entries[i];
    fl::Node* item = nodes[i].get();
    watched[id] = 0;
    if (!item) continue;
    fl::Node* img = item->find("imgToiletOrSkin");
    if (auto* image = img ? img->getComponent<fl::Image>() : nullptr)
      image->setSprite(picture + std::to_string(id));  // the card's size stays
    setText(item, "notOwn/ad/watchTxt", "0/" + std::to_string(entry.costWatchAdTimes));
    setText(item, "notOwn/buy/priceTex", std::to_string(entry.costGoldCoins));
    // A price of 0 marks an item unlocked by video, so exactly one of the two blocks is switched
    // on.
    setActive(item, "notOwn/ad", entry.costGoldCoins == 0);
    setActive(item, "notOwn/buy", entry.costGoldCoins != 0);
    auto* button = item->getComponent<fl::Button>();
    if (!button) {
      fl::log::error("SkinUI: item node '" + item->path() + "' has no button");
      continue;
    }
    if (toilets)
      button->addListener([this, id, entry] { ToiletClick(id, entry); });
    else
      button->addListener([this, id, entry] { SkinClick(id, entry); });
  }
}

void SkinUI::onEnable() {
  showShopAds();
  // Each opening starts on the character tab, whichever tab was showing when the shop was left.
  curSkinUIPage = SkinUIPage::skin;
  SetSelctPage();
  showCoins();
  SetToiletSkinList();
}

void SkinUI::showCoins() {
  if (goldCoinsTex && dataManager)
    goldCoinsTex->setText(std::to_string(dataManager->OwnGoldCoins()));
}

// Switches nodes only. SetToiletSkinList() redraws the hidden list along with the visible one, so
// a change of tab needs no refresh of the cards.
void SkinUI::SetSelctPage() {
  bool skin = curSkinUIPage == SkinUIPage::skin;
  for (auto [ref, on] : {std::pair{skinSelect.get(), skin},
                         {skinNotSelect.get(), !skin},
                         {toiletSelect.get(), !skin},
                         {toiletNotSelect.get(), skin},
                         {skinList.get(), skin},
                         {toiletList.get(), !skin}})
    if (ref) ref->setActive(on);
}

void SkinUI::BtnSkinPage() {
  curSkinUIPage = SkinUIPage::skin;
  SetSelctPage();
  showShopAds();
}

void SkinUI::BtnToiletPage() {
  curSkinUIPage = SkinUIPage::toilet;
  SetSelctPage();
  showShopAds();
}

void SkinUI::BtnBack() {
  // The menu panel and its scene group are switched separately, so both have to be turned on
  // before this screen goes.
  ShowUI(Const::mainUI);
  ShowScene(Const::mainScene);
  HideUI(Const::skinUI);
}

void SkinUI::SetToiletSkinList() {
  refreshItems(Kind::toilet);
  refreshItems(Kind::skin);
}

// Reads the player data and writes only to nodes, so it can be repeated after any change. Own and
// notOwn are set as opposites, and the children of the hidden block are left as they were.
void SkinUI::refreshItems(Kind kind) {
  if (!dataManager) return;
  bool toilets = kind == Kind::toilet;
  const auto& entries = toilets ? dataManager->toiletDatas : dataManager->skinDatas;
  const auto& nodes = toilets ? toiletNodes : skinNodes;
  const auto& owned = toilets ? dataManager->ownToilets : dataManager->ownSkins;
  const auto& watched = toilets ? toiletAdWatchDic : skinsAdWatchDic;
  for (size_t i = 0; i < nodes.size() && i < entries.size(); ++i) {
    int id = static_cast<int>(i) + 1;
    const SkinData& entry = entries[i];
    fl::Node* item = nodes[i].get();
    if (!item) continue;
    bool own = contains(owned, id);
    setActive(item, "own", own);
    setActive(item, "notOwn", !own);
    if (own) {
      // A man's and a woman's skin are in use side by side, so two character cards can show as in
      // use, but only one toilet card.
      bool inUse = toilets ? id == dataManager->UsePveToilet()
                           : id == dataManager->UseSkinMan() || id == dataManager->UseSkinWoman();
      setActive(item, "own/imgUsing", inUse);
      setActive(item, "own/imgUse", !inUse);
    } else {
      setActive(item, "notOwn/ad", entry.costGoldCoins == 0);
      setActive(item, "notOwn/buy", entry.costGoldCoins != 0);
      if (entry.costGoldCoins == 0) {
        // An id without a counter reads as 0, so an item that costs 3 videos shows "0/3".
        auto w = watched.find(id);
        setText(item, "notOwn/ad/watchTxt",
                std::to_string(w == watched.end() ? 0 : w->second) + "/" +
                    std::to_string(entry.costWatchAdTimes));
      }
    }
  }
}

// The callers have already checked that dataManager is set and that the item is not owned. A
// purchase is complete on return, while a video unlock may complete later in the callback. With
// 500 coins a price of 500 goes through and leaves 0; a price of 800 only shows the tip.
void SkinUI::acquire(Kind kind, int id, const SkinData& entry) {
  Language lang = gameManager->language;
  // Holds a bare this, so the video callback may call it only after finding self still set.
  auto gain = [this, kind, id] {
    if (kind == Kind::toilet)
      dataManager->AddOwnToilets(id);
    else
      dataManager->AddOwnSkins(id);
  };
  if (entry.costGoldCoins > 0) {
    if (dataManager->OwnGoldCoins() < entry.costGoldCoins) {
      showTip(NotEnoughCoinsTip(lang));
      return;
    }
    showTip(BoughtTip(lang));
    {
      fl::StoredSettings::Transaction purchase;  // the coins go with the skin or not at all
      dataManager->AddGoldCoins(-entry.costGoldCoins);
      gain();
    }
    // Only the coin total is redrawn here; the card changes when the click handler calls
    // SetToiletSkinList() after this returns.
    showCoins();
    return;
  }
  fl::Ref<SkinUI> self(this);
  showAdVedeio([self, gain, lang] {
    if (!self) return;  // the shop went away before the video paid out
    self->showTip(UnlockedTip(lang));
    gain();
    // The reward can arrive long after the click handler did its own refresh, so the cards are
    // redrawn here as well.
    self->SetToiletSkinList();
  });
}

void SkinUI::ToiletClick(int id, const SkinData& entry) {
  if (!dataManager) return;
  if (contains(dataManager->ownToilets, id)) {
    // Clicking the toilet already in use stores nothing.
    if (id != dataManager->UsePveToilet()) dataManager->UsePveToilet(id);
  } else {
    acquire(Kind::toilet, id, entry);
  }
  SetToiletSkinList();
}

void SkinUI::SkinClick(int id, const SkinData& entry) {
  if (!dataManager) return;
  if (contains(dataManager->ownSkins, id)) {
    // Ids of both sexes come from one list, so the id is compared with both values in use. The
    // entry's sex then decides which of the two is set.
    if (id != dataManager->UseSkinMan() && id != dataManager->UseSkinWoman()) {
      if (entry.sex == Sex::man)
        dataManager->UseSkinMan(id);
      else
        dataManager->UseSkinWoman(id);
    }
  } else {
    acquire(Kind::skin, id, entry);
  }
  SetToiletSkinList();
}

}  // namespace flushline
