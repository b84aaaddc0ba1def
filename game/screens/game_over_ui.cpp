/*
 * Settles a finished level and shows its result. awake binds the buttons and records their rest
 * positions; each enabling then reports the level, books a win into the saved data, chooses the
 * panel and counts up the coins. settleSkinProgress picks the next skin to earn and
 * showNewSkinPanel grants it once progress is full. isWin has to be set before the screen is
 * enabled, and since every enabling with a win books another one, the screen must be enabled once
 * per finished level. The button handlers lead on to the game or main scene.
 */
#include "game/screens/game_over_ui.h"

#include <algorithm>

#include "engine/anim/skeleton_component.h"
#include "engine/core/fields.h"
#include "engine/platform/application.h"
#include "engine/storage/stored_settings.h"
#include "engine/time/random.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/data_manager.h"
#include "game/screens/count_up_text.h"
#include "game/screens/game_ui.h"
#include "game/shell/const.h"
#include "game/shell/game_manager.h"
#include "game/shell/plat_utils.h"
#include "kit/ads/lm_ad_location.h"
#include "kit/ads/lm_ad_manager.h"
#include "kit/ads/lm_ad_parame.h"
#include "kit/analytics/lm_game_analytics.h"
#include "kit/core/lm_utils.h"
#include "kit/platform/platform_profile.h"

namespace flushline {

namespace {
bool owned(const std::vector<int>& ids, int id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The mini-game's custom ads of this screen: 5 and 6 for dashHall, 6, 7 and 8 for maroonKite.
std::vector<int> customAdLocations(const GameManager* gm) {
  // onEnable shows ads at these locations and onDisable hides them from the same list, so both
  // must see the same trueGame.
  if (gm && gm->trueGame == TrueGame::dashHall) return {5, 6};
  return {6, 7, 8};
}

// Whether this run takes the mini-game's result ads: the mini-game itself, or the editor
// testing as one.
bool miniGameAds(const GameManager& gm) {
  switch (PlatUtils::profile().screens.result) {
    case kit::ResultAds::MiniGame:
      return true;
    case kit::ResultAds::AsTested:
      return gm.testRunPlatform == RunPlatform::WeChatSmallGame;
    case kit::ResultAds::Banner:
      break;
  }
  return false;
}
// The result's report and ads when the kit is on; `level` is the level just played.
void showResultAds(GameOverUI& ui, int level) {
  // Each early return here leaves the buttons at the lifted height onEnable has just given them;
  // only the last branch puts them back.
  if (!GameManager::openAd) return;
  const kit::ScreenAds& screens = PlatUtils::profile().screens;
  if (!screens.reportsLevels) return;
  if (ui.isWin)
    kit::LmGameAnalytics::GameWin(level);
  else
    kit::LmGameAnalytics::GameFail(level);
  kit::LmAdManager* ads = kit::LmUtils::adManager.get();
  if (!ads) return;
  // A banner result needs nothing more, so the custom ads below are left to the mini-game kind.
  if (screens.result == kit::ResultAds::Banner) {
    ads->showBannerAd(kit::LmAdLocation::Over);
    return;
  }
  if (!miniGameAds(*ui.gameManager)) return;
  for (int location : customAdLocations(ui.gameManager.get())) {
    kit::LmAdParame record;
    record.location = location;
    ads->showCustomAd(record);
  }
  if (ui.gameManager->trueGame == TrueGame::dashHall) {
    ads->showBannerAd(kit::LmAdLocation::Over);
    return;
  }
  // ShowMoveBtnBanner is handed a button to work with, so the plain banner is hidden and both
  // buttons return to their laid-out places first. The button passed is the one on the visible
  // panel: next level after a win, restart after a loss.
  ads->hideBannerAd();
  if (ui.nextLevelBtnObj) ui.nextLevelBtnObj->setLocalPosition(ui.nextLevelBtnObjZeroPos);
  if (ui.restartGameBtnObj) ui.restartGameBtnObj->setLocalPosition(ui.restartGameBtnObjZeroPos);
  ads->ShowMoveBtnBanner(kit::LmAdLocation::Over,
                         ui.isWin ? ui.nextLevelBtnObj.get() : ui.restartGameBtnObj.get());
}
}  // namespace

void GameOverUI::load(const fl::Fields& f) {
  f.getNode("skinProgress", skinProgress);
  f.getNode("winPanel", winPanel);
  f.getNode("failPanel", failPanel);
  f.getNode("pveWinAniObj", pveWinAniObj);
  f.getComponent("winImg", winImg);
  f.getComponent("failImg", failImg);
  f.getNodes("imgLanguage", imgLanguage);
  f.getNode("getNewSkinPanel", getNewSkinPanel);
  f.getNode("btnVedioGetTwoBeiCoins", btnVedioGetTwoBeiCoins);
  f.getComponent("coinsTex", coinsTex);
  f.getComponent("earnedTex", earnedTex);
  f.getNode("skinProgressObj", skinProgressObj);
  f.getComponent("skinProgressImg", skinProgressImg);
  f.getComponent("skinProgressSkinImg", skinProgressSkinImg);
  f.getComponent("getSkinPanelSkinImg", getSkinPanelSkinImg);
  f.getNode("nextLevelBtnObj", nextLevelBtnObj);
  f.getNode("restartGameBtnObj", restartGameBtnObj);
}

void GameOverUI::awake() {
  UIBase::awake();
  bindButton("BtnNext", [this] { BtnNext(); });
  bindButton("BtnRePlay", [this] { BtnRePlay(); });
  bindButton("BtnSkip", [this] { BtnSkip(); });
  bindButton("BtnBack", [this] { BtnBack(); });
  bindButton("BtnGetTwoBeiCoins", [this] { BtnGetTwoBeiCoins(); });
  bindButton("BtnSureGetNewSkin", [this] { BtnSureGetNewSkin(); });
  initLanguageImg(imgLanguage, Const::gameOverUI);
  // A button takes its laid-out place (its rectangle's anchored position) when it first becomes
  // active, and both sit in panels that start hidden: show and hide each panel once so that the
  // rest positions are the laid-out ones and a later first showing does not undo the lift.
  for (fl::Node* panel : {winPanel.get(), failPanel.get()})
    if (panel && !panel->activeSelf()) {
      panel->setActive(true);
      panel->setActive(false);
    }
  if (nextLevelBtnObj) nextLevelBtnObjZeroPos = nextLevelBtnObj->localPosition();
  if (restartGameBtnObj) restartGameBtnObjZeroPos = restartGameBtnObj->localPosition();
}

// The whole-number division comes first, so the lift grows in steps: heights from 1080 to 2159
// give 70, 2160 gives 140, and anything below 1080 gives 0.
int GameOverUI::ButtonLift(int screenHeight) {
  return screenHeight / 1080 * 70;
}

// Compares totals only, skins and toilets together: 3 of 5 skins and 2 of 4 toilets make 5 against
// 9, so false. Without data it also answers false, which keeps the progress display on in
// onEnable.
bool GameOverUI::hasAllSkins() const {
  if (!dataManager) return false;
  return dataManager->ownSkins.size() + dataManager->ownToilets.size() ==
         dataManager->skinDatas.size() + dataManager->toiletDatas.size();
}

void GameOverUI::onEnable() {
  // The lift starts from the recorded rest position, not the current one, so showing the screen
  // again does not add a second lift.
  fl::Vec3 lifted = nextLevelBtnObjZeroPos;
  lifted.y += float(ButtonLift(fl::application::screenHeight()));
  if (nextLevelBtnObj) nextLevelBtnObj->setLocalPosition(lifted);
  if (restartGameBtnObj) restartGameBtnObj->setLocalPosition(lifted);
  if (GameManager::openAd) {
    bool pvp = gameManager->isPvp();
    int played = 0;
    // Read before the win below raises the level number, so the report names the level just
    // played. A PvE level is reported with PvELevelAddPosNum added.
    if (dataManager)
      played = pvp ? dataManager->CurPvPLev() : dataManager->CurPvELev() + Const::PvELevelAddPosNum;
    showResultAds(*this, played);
  }
  if (btnVedioGetTwoBeiCoins) btnVedioGetTwoBeiCoins->setActive(true);
  if (skinProgress) skinProgress->setActive(!hasAllSkins());
  if (winPanel) winPanel->setActive(isWin);
  if (failPanel) failPanel->setActive(!isWin);
  if (pveWinAniObj) pveWinAniObj->setActive(false);
  bool pvp = gameManager->isPvp();
  DataManager* data = dataManager.get();
  // Has to be read before AddGoldCoins, because showEarned starts its count from this total.
  int coinsBefore = data ? data->OwnGoldCoins() : 0;
  // The level, the coins, the skin progress and a skin it earns are one saved change.
  fl::StoredSettings::Transaction result;
  if (isWin) {
    if (pvp) {
      if (data) {
        data->CurPvPLev(data->CurPvPLev() + 1);
        // Only PvP wins move the skin progress. Starting from 0, five wins of 0.2 bring it to 1,
        // the value settleSkinProgress tests for.
        data->SkinProgress(data->SkinProgress() + 0.2f);
      }
      if (winImg) {
        SetImgimg(winImg->node(), "win_pvp");
        winImg->node()->setActive(true);
      }
    } else {
      if (data) data->CurPvELev(data->CurPvELev() + 1);
      if (winImg) SetImgimg(winImg->node(), "win_pve");
      // One roll decides between the two win displays: above 4 shows the picture, otherwise the
      // picture is hidden and the animation plays in its place.
      int r = fl::random::range(0, 10);
      if (winImg) winImg->node()->setActive(r > 4);
      if (r <= 4 && pveWinAniObj) {
        pveWinAniObj->setActive(true);
        if (auto* s = pveWinAniObj->getComponent<fl::SkeletonComponent>()) s->initialize(true);
      }
    }
    if (data) data->AddGoldCoins(Const::winGoldCoins);
  } else {
    if (failImg) {
      if (pvp)
        SetImgimg(failImg->node(),
                  fl::random::range(0, 10) < 5 ? "fail_pvp_woman" : "fail_pvp_man");
      else
        SetImgimg(failImg->node(), "fail_pve");
    }
    gameManager->PlaySound("Lose", false);
  }
  gameManager->PlayBgm("");
  showEarned(coinsBefore, isWin ? Const::winGoldCoins : 0);
  // settleSkinProgress only ever sets this flag to true, so it is cleared first; a value left from
  // an earlier win would grant another skin. showNewSkinPanel must run last, as it acts on the
  // flag, type and id settled before it.
  hasGetNewSkin = false;
  settleSkinProgress();
  showNewSkinPanel();
}

void GameOverUI::onDisable() {
  if (!GameManager::openAd || !kit::LmUtils::adManager) return;
  // The custom ads sit outside this screen's nodes and are taken down by location when it closes.
  if (!PlatUtils::profile().screens.customAds) return;
  for (int location : customAdLocations(gameManager.get()))
    kit::LmUtils::adManager->hideCustomAd(location);
}

// Decides what the progress counts towards. Only a PvP win with something left to earn gets past
// the first check; otherwise the bar is hidden and the flag stays false.
void GameOverUI::settleSkinProgress() {
  bool pvp = gameManager->isPvp();
  if (hasAllSkins() || !pvp || !isWin || !dataManager) {
    if (skinProgressObj) skinProgressObj->setActive(false);
    return;
  }
  DataManager* data = dataManager.get();
  float p = data->SkinProgress();
  if (skinProgressObj) skinProgressObj->setActive(false);
  const SkinData* target = nullptr;
  // Skins are earned before toilets: the toilet list is searched only when the number of owned
  // skins equals the number that exist. In either list the first entry not yet owned is taken, so
  // with skins 1 and 2 owned out of 1, 2, 3, 4 the target is 3.
  if (data->ownSkins.size() == data->skinDatas.size()) {
    for (const SkinData& s : data->toiletDatas)
      if (!owned(data->ownToilets, s.id)) {
        target = &s;
        getSkinType = SkinType::Toilet;
        break;
      }
  } else {
    for (const SkinData& s : data->skinDatas)
      if (!owned(data->ownSkins, s.id)) {
        target = &s;
        getSkinType = SkinType::Skin;
        break;
      }
  }
  if (target) getNewSkinID = target->id;
  // Full progress leaves the bar hidden, since the new-skin panel takes over. Below that the bar
  // shows the target's picture, and its fill is the progress itself, for example 0.4 after two
  // wins from 0.
  if (p == 1.0f) {
    hasGetNewSkin = true;
    return;
  }
  if (skinProgressObj) skinProgressObj->setActive(true);
  std::string sprite =
      (getSkinType == SkinType::Toilet ? "toilet" : "skin") + std::to_string(getNewSkinID);
  if (skinProgressSkinImg) SetImgimg(skinProgressSkinImg->node(), sprite);
  if (skinProgressImg) skinProgressImg->setFillAmount(p);
}

void GameOverUI::showNewSkinPanel() {
  if (!hasGetNewSkin) {
    if (getNewSkinPanel) getNewSkinPanel->setActive(false);
    return;
  }
  if (getNewSkinPanel) getNewSkinPanel->setActive(true);
  std::string sprite;
  // The skin is granted here, when the panel opens, and not when the player confirms it. Setting
  // the progress back to 0 below starts the way to the next one; left at 1, the next PvP win would
  // not begin from an empty bar.
  if (dataManager) {
    if (getSkinType == SkinType::Toilet) {
      dataManager->AddOwnToilets(getNewSkinID);
      sprite = "toilet" + std::to_string(getNewSkinID);
    } else {
      dataManager->AddOwnSkins(getNewSkinID);
      sprite = "skin" + std::to_string(getNewSkinID);
    }
  }
  if (getSkinPanelSkinImg) SetImgimg(getSkinPanelSkinImg->node(), sprite);
  if (dataManager) dataManager->SkinProgress(0);
}

// `earned` only sets the label and chooses between counting and resting, while the final number
// comes from the saved total. The coins must therefore be added before this call. With nothing
// earned the label is hidden and the total appears at once.
void GameOverUI::showEarned(int coinsBefore, int earned) {
  int now = dataManager ? dataManager->OwnGoldCoins() : coinsBefore;
  if (earnedTex) {
    earnedTex->node()->setActive(earned > 0);
    earnedTex->setText("+" + std::to_string(earned));
  }
  if (!coinsTex) return;
  if (earned > 0)
    coinsTex->Count(coinsBefore, now);
  else
    coinsTex->Show(now);
}

void GameOverUI::BtnGetTwoBeiCoins() {
  // The reward runs when the ad calls back, by which time the screen may be gone, so the callback
  // holds a reference and checks it.
  fl::Ref<GameOverUI> self(this);
  showAdVedeio([self] {
    if (!self) return;
    int before = self->dataManager ? self->dataManager->OwnGoldCoins() : 0;
    if (self->dataManager) self->dataManager->AddGoldCoins(2 * Const::winGoldCoins);
    self->showEarned(before, 2 * Const::winGoldCoins);
    // Hidden after the payout so one result pays this reward once; onEnable brings the button back
    // for the next result.
    if (self->btnVedioGetTwoBeiCoins) self->btnVedioGetTwoBeiCoins->setActive(false);
    Language lang = self->gameManager->language;
    self->showTip(lang == Language::Chinese ? "金币领取成功" : "received success");
  });
}

// Changes neither the mode nor the saved level number, which a loss has left as it was.
void GameOverUI::BtnRePlay() {
  HideUI(Const::gameOverUI);
  ShowScene(Const::gameScene);
  ShowUI(Const::gameUI);
  gameManager->PlayBtnSound();
}

void GameOverUI::BtnNext() {
  HideUI(Const::gameOverUI);
  GameUI* game = GameUI::gameUI.get();
  // curLev is compared with the last level of its mode, and finishing that one switches to the
  // other mode. This has to happen before the game scene and its screen are shown again. When
  // isHideDashHallMode is set, the mode stays as it is.
  if (game && !gameManager->isHideDashHallMode) {
    if (gameManager->curGameMode == GameMode::pvp && game->curLev == Const::MaxPvPLevel)
      gameManager->curGameMode = GameMode::pve;
    else if (gameManager->curGameMode == GameMode::pve && game->curLev == Const::MaxPvELevel)
      gameManager->curGameMode = GameMode::pvp;
  }
  ShowScene(Const::gameScene);
  ShowUI(Const::gameUI);
  gameManager->PlayBtnSound();
}

void GameOverUI::BtnSkip() {
  gameManager->PlayBtnSound();
  fl::Ref<GameOverUI> self(this);
  showAdVedeio([self] {
    if (!self) return;
    GameManager* gm = self->gameManager.get();
    DataManager* data = self->dataManager.get();
    // SkipLevel returns the mode to continue in, and it is stored before the game screen and scene
    // come up. Its second argument is false when isHideDashHallMode is set, the same condition
    // that keeps BtnNext from changing mode.
    if (gm && data) gm->curGameMode = data->SkipLevel(gm->curGameMode, !gm->isHideDashHallMode);
    self->HideUI(Const::gameOverUI);
    self->ShowUI(Const::gameUI);
    self->ShowScene(Const::gameScene);
  });
}

void GameOverUI::BtnBack() {
  ShowUI(Const::mainUI);
  ShowScene(Const::mainScene);
  HideUI(Const::gameOverUI);
  gameManager->PlayBtnSound();
}

// Only closes the panel; the skin was already added when it opened.
void GameOverUI::BtnSureGetNewSkin() {
  if (getNewSkinPanel) getNewSkinPanel->setActive(false);
}

}  // namespace flushline
