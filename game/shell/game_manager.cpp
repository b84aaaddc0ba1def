/*
 * Starts the game from the root node and plays its music and effects. load fills the switches and
 * references from scene data; awake then checks the wiring and, if it holds, settles the language,
 * finds the nodes outside the root by name, and starts the data, the screens and the scene manager
 * in that order. Music and effects each have one shared audio source, so a new clip replaces the
 * previous one on that source. Clips come from the bundle manager on "GameStart"; without it,
 * playback is silent.
 */
#include "game/shell/game_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/core/check.h"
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
#include "kit/platform/platform_profile.h"

namespace flushline {

bool GameManager::openAd = false;
LogoName GameManager::curLogoName = LogoName::amberFox;

Language GameManager::ChooseLanguage(Language current) {
  if (!PlatUtils::profile().followsSystemLanguage) return current;
  const std::string& code = fl::application::systemLanguage();
  if (fl::application::systemLanguageIsChinese()) return Language::Chinese;
  std::string part = fl::application::languagePart(code);
  if (part == "en" || part == "unknown" || part.empty()) return Language::English;
  // Any other known language, such as French, keeps the value from the scene data.
  return current;
}

void GameManager::load(const fl::Fields& f) {
  // The current value is passed as the fallback, so a field absent from the scene data keeps the
  // member's default.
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

std::string GameManager::WiringProblem() const {
  std::string problem;
  // Collects every gap instead of stopping at the first: without dataManager and bgmAudioSource
  // the result reads "dataManager, bgmAudioSource".
  auto need = [&problem](bool ok, const std::string& what) {
    if (!ok) problem += (problem.empty() ? "" : ", ") + what;
  };
  need(bool(uiManager), "uiManager");
  need(bool(gameSceneManager), "gameSceneManager");
  need(bool(dataManager), "dataManager");
  need(bool(pvpGameControl), "pvpGameControl");
  need(bool(pveGameControl), "pveGameControl");
  need(bool(bgmAudioSource), "bgmAudioSource");
  need(bool(soundAudioSource), "soundAudioSource");
  for (const GameControl* control : {static_cast<const GameControl*>(pvpGameControl.get()),
                                     static_cast<const GameControl*>(pveGameControl.get())}) {
    // A missing controller is already reported above; skipping it avoids reading through a null
    // pointer.
    if (!control) continue;
    std::string name = control == pvpGameControl.get() ? "pvpGameControl" : "pveGameControl";
    // The back reference must point to this very manager; one that leads to another instance
    // counts as unwired.
    need(control->gameManager.get() == this, name + ".gameManager");
    need(bool(control->gameUI), name + ".gameUI");
  }
  if (uiManager) {
    // The canvas must be a direct child of this root, so a UI manager placed deeper or under
    // another node is reported.
    need(uiManager->node()->parent() == node() && uiManager->node()->name() == "UICanvas",
         "uiManager on the root's \"UICanvas\"");
    std::string screens = uiManager->WiringProblem();
    need(screens.empty(), screens);
  }
  return problem;
}

void GameManager::awake() {
  // Must come first: the steps below use dataManager, uiManager and gameSceneManager without null
  // checks.
  if (std::string problem = WiringProblem(); !problem.empty()) {
    node()->setActive(false);  // nothing of an unwired root runs
    FL_CHECK_OR_RETURN_VOID(
        false, "The game root's scene data does not wire " + problem + "; the game does not start");
  }
  language = ChooseLanguage(language);
  fl::application::setPlayerLanguage(language == Language::Chinese ? "zh" : "en");
  if (fl::Node* start = fl::Node::findActive("GameStart"))
    assetsBundleManager = start->getComponent<AssetsBundleManager>();
  // Found through its parent, because a search for active nodes would miss LmUtils while it is
  // switched off.
  if (fl::Node* par = fl::Node::findActive("LmUtilsPar")) lmUtils = par->find("LmUtils");
  adCanvas = fl::Node::findActive("Canvas");
  if (lmUtils) lmUtils->setActive(openAd);
  PlatUtils::TakeKitChannel();
  dataManager->InitGameData();
  uiManager->Init(node());
  if (uiManager->logUI) uiManager->logUI->node()->setActive(openLogUI);
  HideProjectLoadingUI();
  gameSceneManager->Init();
  // With no switch stored yet, the fallback differs from soundOff, so a first run starts with
  // sound.
  if (fl::StoredSettings::current().getString(Const::sound, "") == Const::soundOff)
    muteAllSound();
  else
    ReplayAllSound();
}

namespace {
// Follows the path from "GameStart" because the panel is inactive while hidden, and
// ShowProjectLoadingUI must still find it.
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
  // An empty name, an absent bundle manager or a clip the bundle does not list all set a null
  // clip, which also removes the previous music.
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
  // Set on every call because the source is shared; otherwise a looping effect would leave the
  // next one looping too.
  soundAudioSource->setLoop(isLoop);
}

void GameManager::PlayBtnSound() {
  // Uses the shared effect source, so a button press cuts off the current effect, even a looping
  // one.
  PlaySound("Button", false);
}

}  // namespace flushline
