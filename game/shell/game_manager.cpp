#include "game/shell/game_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/core/fields.h"
#include "engine/platform/application.h"
#include "engine/storage/stored_settings.h"
#include "game/cut/pve_game_control.h"
#include "game/data/data_manager.h"
#include "game/drawpath/pvp_game_control.h"
#include "game/screens/log_ui.h"
#include "game/screens/ui_manager.h"
#include "game/shell/assets_bundle_manager.h"
#include "game/shell/const.h"
#include "game/shell/game_scene_manager.h"
#include "game/shell/plat_utils.h"

namespace flushline {

bool GameManager::openAd = false;
LogoName GameManager::curLogoName = LogoName::amberFox;

Language GameManager::ChooseLanguage(Language current) {
  if (PlatUtils::isDebug()) return current;
  const std::string& code = fl::application::systemLanguage();
  if (fl::application::systemLanguageIsChinese()) return Language::Chinese;
  std::string part = fl::application::languagePart(code);
  if (part == "en" || part == "unknown" || part.empty()) return Language::English;
  return current;
}

void GameManager::load(const fl::Fields& f) {
  language = static_cast<Language>(f.getInt("language", int(language)));
  openLogUI = f.getBool("openLogUI", openLogUI);
  trueGame = static_cast<TrueGame>(f.getInt("trueGame", int(trueGame)));
  testRunPlatform = static_cast<RunPlatform>(f.getInt("testRunPlatform", int(testRunPlatform)));
  isTestSkipLoadBundle = f.getBool("isTestSkipLoadBundle", isTestSkipLoadBundle);
  f.getComponent("uiManager", uiManager);
  f.getComponent("gameSceneManager", gameSceneManager);
  f.getComponent("dataManager", dataManager);
  f.getComponent("pvpGameControl", pvpGameControl);
  f.getComponent("pveGameControl", pveGameControl);
  f.getComponent("bgmAudioSource", bgmAudioSource);
  f.getComponent("soundAudioSource", soundAudioSource);
}

void GameManager::awake() {
  language = ChooseLanguage(language);
  if (fl::Node* start = fl::Node::findActive("GameStart"))
    assetsBundleManager = start->getComponent<AssetsBundleManager>();
  if (fl::Node* par = fl::Node::findActive("LmUtilsPar")) lmUtils = par->find("LmUtils");
  adCanvas = fl::Node::findActive("Canvas");
  if (lmUtils) lmUtils->setActive(openAd);
  PlatUtils::TakeKitChannel();
  if (dataManager) dataManager->InitGameData();
  if (uiManager) uiManager->Init(node());
  if (uiManager && uiManager->logUI) uiManager->logUI->node()->setActive(openLogUI);
  HideProjectLoadingUI();
  if (gameSceneManager) gameSceneManager->Init();
  if (fl::StoredSettings::current().getString(Const::sound, "") == Const::soundOff)
    muteAllSound();
  else
    ReplayAllSound();
}

namespace {
fl::Node* projectLoadingUI() {
  fl::Node* start = fl::Node::findActive("GameStart");
  return start ? start->find("UICanvas/ProjectLoadingUI") : nullptr;
}
}  // namespace

void GameManager::ShowProjectLoadingUI() {
  if (fl::Node* n = projectLoadingUI()) n->setActive(true);
}
void GameManager::HideProjectLoadingUI() {
  if (fl::Node* n = projectLoadingUI()) n->setActive(false);
}

void GameManager::muteAllSound() {
  if (bgmAudioSource) bgmAudioSource->setMute(true);
  if (soundAudioSource) soundAudioSource->setMute(true);
}
void GameManager::ReplayAllSound() {
  if (bgmAudioSource) bgmAudioSource->setMute(false);
  if (soundAudioSource) soundAudioSource->setMute(false);
}

void GameManager::PlayBgm(const std::string& bgmName) {
  if (!bgmAudioSource) return;
  bgmAudioSource->setClip(bgmName.empty() || !assetsBundleManager
                              ? nullptr
                              : assetsBundleManager->LoadAudioClip(bgmName));
  bgmAudioSource->play();
}

void GameManager::PlaySound(const std::string& soundName, bool isLoop) {
  if (!soundAudioSource) return;
  soundAudioSource->setClip(soundName.empty() || !assetsBundleManager
                                ? nullptr
                                : assetsBundleManager->LoadAudioClip(soundName));
  soundAudioSource->play();
  soundAudioSource->setLoop(isLoop);
}

void GameManager::PlayBtnSound() {
  PlaySound("Button", false);
}

}  // namespace flushline
