/*
 * Drives the main menu: it shows the stored levels, coins and skin, and leads on to a game mode,
 * the skin shop or the sign-in page. Enabling it refreshes these values from the data manager and
 * may move straight on to the sign-in page. The ads and the choice between the two mode layouts
 * wait for the kit's init event, which calls onKitReady. The buttons swap screens through the show
 * and hide helpers, and starting a game also records the mode that GameUI reads when it loads a
 * level.
 */
#include "game/screens/main_ui.h"

#include "engine/core/fields.h"
#include "engine/storage/stored_settings.h"
#include "engine/ui/text.h"
#include "game/data/data_manager.h"
#include "game/data/sign_date.h"
#include "game/screens/sign_ui.h"
#include "game/screens/ui_manager.h"
#include "game/shell/const.h"
#include "game/shell/game_manager.h"
#include "game/shell/plat_utils.h"
#include "game/shell/tool.h"
#include "kit/ads/lm_ad_location.h"
#include "kit/ads/lm_ad_manager.h"
#include "kit/ads/lm_ad_parame.h"
#include "kit/core/lm_utils.h"
#include "kit/platform/platform_profile.h"

namespace flushline {

namespace {
// Compared with soundOff and not with soundOn, so any other stored value counts as sound on.
bool soundOn() {
  return fl::StoredSettings::current().getString(Const::sound, "") != Const::soundOff;
}
}  // namespace

void MainUI::load(const fl::Fields& f) {
  f.getNode("curPvELevNumShiObj", curPvELevNumShiObj);
  f.getNode("curPvELevNumGeObj", curPvELevNumGeObj);
  f.getNode("curPvPLevNumShiObj", curPvPLevNumShiObj);
  f.getNode("curPvPLevNumGeObj", curPvPLevNumGeObj);
  f.getNode("curPvELevNumShiObjAlone", curPvELevNumShiObjAlone);
  f.getNode("curPvELevNumGeObjAlone", curPvELevNumGeObjAlone);
  f.getNode("chara", chara);
  f.getNodes("languageImgObjs", languageImgObjs);
  f.getNodes("languageAniObjs", languageAniObjs);
  f.getComponent("goldCoinsTex", goldCoinsTex);
  f.getNodes("chuangGuanModeAlone", chuangGuanModeAlone);
  f.getNodes("allMode", allMode);
  f.getNode("logos", logos);
}

void MainUI::awake() {
  UIBase::awake();
  bindButton("BtnSound", [this] { BtnSound(); });
  bindButton("btnStartGamePvP", [this] { btnStartGamePvP(); });
  bindButton("btnStartGamePvE", [this] { btnStartGamePvE(); });
  bindButton("btnSkinShop", [this] { btnSkinShop(); });
  bindButton("btnSignUI", [this] { btnSignUI(); });

  Language lang = gameManager->language;
  for (auto& n : languageAniObjs)
    if (n) n->setActive(lang == Language::English);
  initLanguageImg(languageImgObjs, Const::mainUI);
  // maroonKite hides the whole logo group, while the other two cases each pick one child of it by
  // name.
  switch (GameManager::curLogoName) {
    case LogoName::velvetOwl:
      Tool::ShowParObjAndTargetSonObj(logos.get(), "logo_mossyOwl");
      break;
    case LogoName::maroonKite:
      if (logos) logos->setActive(false);
      break;
    case LogoName::amberFox:
      Tool::ShowParObjAndTargetSonObj(logos.get(), "logo_dailyFox");
      break;
  }
}

// The kit event is registered before the data check, so the ads do not depend on a data manager.
// The callback may run later, hence the reference that is tested before use.
void MainUI::onEnable() {
  if (GameManager::openAd) {
    fl::Ref<MainUI> self(this);
    kit::LmUtils::registerServerInitEvent([self] {
      if (MainUI* menu = self.get()) menu->onKitReady();
    });
  }
  if (!dataManager) return;
  // The PvE number is written to two sets of digits because ContorlGameModeActive switches between
  // a layout with all modes and one with a single mode.
  SetNumImg(curPvPLevNumShiObj.get(), curPvPLevNumGeObj.get(), dataManager->CurPvPLev());
  SetNumImg(curPvELevNumShiObj.get(), curPvELevNumGeObj.get(), dataManager->CurPvELev());
  SetNumImg(curPvELevNumShiObjAlone.get(), curPvELevNumGeObjAlone.get(), dataManager->CurPvELev());
  SetCharacterSkin(chara.get(), dataManager->UseSkinMan());
  bool on = soundOn();
  if (fl::Node* n = node()->find("Btns/btnSound/on")) n->setActive(on);
  if (fl::Node* n = node()->find("Btns/btnSound/off")) n->setActive(!on);
  gameManager->PlayBgm("bgmMain");
  if (goldCoinsTex) goldCoinsTex->setText(std::to_string(dataManager->OwnGoldCoins()));
  // Kept last because CanOpenSignUI may hide this screen. With ads off the page may open without
  // asking the config; with ads on, auto_sign must be exactly "true".
  if (!GameManager::openAd || kit::LmUtils::getConfigStrValue("auto_sign", "") == "true")
    CanOpenSignUI();
}

void MainUI::onDisable() {
  if (!GameManager::openAd) return;
  const kit::ScreenAds& screens = PlatUtils::profile().screens;
  if (screens.menuHidesIcon) {
    // adManager is tested inside the callback, when it runs, and not at registration.
    kit::LmUtils::registerServerInitEvent([] {
      if (kit::LmUtils::adManager) kit::LmUtils::adManager->hideNativeIcon();
    });
  }
  if (screens.customAds && kit::LmUtils::adManager) {
    kit::LmUtils::adManager->hideCustomAd(1);
    kit::LmUtils::adManager->hideCustomAd(2);
  }
}

void MainUI::onKitReady() {
  const kit::ScreenAds& screens = PlatUtils::profile().screens;
  if (screens.customAds && kit::LmUtils::adManager) {
    kit::LmUtils::adManager->showBannerAd(kit::LmAdLocation::Home);
    for (int location : {1, 2}) {
      kit::LmAdParame record;
      record.location = location;
      kit::LmUtils::adManager->showCustomAd(record);
    }
  }
  // Opened first: the host's menu ads may close a mode again.
  if (screens.menuOpensAllModes) ContorlGameModeActive(ContorlGameModeEnum::OpenAllMode);
  // When both flags are set, the layout chosen from the host's config replaces the one opened just
  // above.
  if (screens.hostMenuAds) showAndroidMenuAds();
}

void MainUI::showAndroidMenuAds() {
  kit::LmUtils::showLog("组件初始化成功：开始展示广告！");
  Language lang = gameManager->language;
  if (lang == Language::Chinese) {
    kit::LmAdParame privacy;
    privacy.parent = node();
    privacy.bottom = 300;
    privacy.right = 0;
    kit::LmUtils::showPrivacyWidget(&privacy);
  }
  if (kit::LmUtils::adManager) kit::LmUtils::adManager->showBannerAd(kit::LmAdLocation::Home);
  kit::LmAdParame moreGames;
  moreGames.parent = node();
  moreGames.left = 0;
  moreGames.top = 400;
  moreGames.scale = 0.8f;
  kit::LmUtils::showMoreGamesWidget(&moreGames);
  if (kit::LmUtils::adManager) {
    kit::LmAdParame icon;
    icon.top = 250;
    icon.right = 0;
    kit::LmUtils::adManager->showNativeIconAd(icon);
  }
  // A missing config value counts as false and opens all modes. The flag is also kept on the game
  // manager, where GameUI::BtnSkip passes its negation to SkipLevel.
  bool hideDashHall = kit::LmUtils::getConfigBooleanValue("isHideDashHallMode", false);
  ContorlGameModeActive(hideDashHall ? ContorlGameModeEnum::OpenMaoXianModeOnly
                                     : ContorlGameModeEnum::OpenAllMode);
  gameManager->isHideDashHallMode = hideDashHall;
}

// Opens the page by itself only with 6 or fewer signed days, when today is not yet signed and the
// page has not been opened this way before. The flag is set before the screens change, since
// coming back to the menu runs onEnable and this check again. isAutoOpen is also set before
// ShowUI, so it is in place when the page appears.
void MainUI::CanOpenSignUI() {
  if (!dataManager) return;
  if (dataManager->HasSignDays() > 6 || toDayHasOpenSinePage ||
      dataManager->LastSignTime() == TodayDateText())
    return;
  toDayHasOpenSinePage = true;
  if (uiManager && uiManager->signUI) uiManager->signUI->isAutoOpen = true;
  ShowUI(Const::signUI);
  HideUI(Const::mainUI);
}

// The two groups are complementary: one is shown exactly when the other is hidden, and a mode
// other than OpenMaoXianModeOnly shows allMode.
void MainUI::ContorlGameModeActive(ContorlGameModeEnum mode) {
  bool aloneShown = mode == ContorlGameModeEnum::OpenMaoXianModeOnly;
  for (auto& n : chuangGuanModeAlone)
    if (n) n->setActive(aloneShown);
  for (auto& n : allMode)
    if (n) n->setActive(!aloneShown);
}

// Here on is the state before the press, so everything is set to its opposite. If sound was on,
// the "on" node is hidden, the "off" node shown, soundOff stored and all sound muted.
void MainUI::BtnSound() {
  bool on = soundOn();
  if (fl::Node* n = node()->find("Btns/btnSound/on")) n->setActive(!on);
  if (fl::Node* n = node()->find("Btns/btnSound/off")) n->setActive(on);
  fl::StoredSettings::current().setString(Const::sound, on ? Const::soundOff : Const::soundOn);
  if (on)
    gameManager->muteAllSound();
  else
    gameManager->ReplayAllSound();
}

// curGameMode must be set before ShowUI, because enabling the game screen loads the level of that
// mode at once.
void MainUI::startMode(GameMode mode) {
  gameManager->PlayBtnSound();
  gameManager->curGameMode = mode;
  ShowScene(Const::gameScene);
  ShowUI(Const::gameUI);
  HideUI(Const::mainUI);
  HideScene(Const::mainScene);
}

void MainUI::btnStartGamePvP() {
  startMode(GameMode::pvp);
}
void MainUI::btnStartGamePvE() {
  startMode(GameMode::pve);
}

void MainUI::btnSkinShop() {
  ShowUI(Const::skinUI);
  HideUI(Const::mainUI);
  HideScene(Const::mainScene);
}

// Unlike the skin shop, this leaves the main scene on, and unlike CanOpenSignUI it does not set
// isAutoOpen.
void MainUI::btnSignUI() {
  ShowUI(Const::signUI);
  HideUI(Const::mainUI);
}

}  // namespace flushline
