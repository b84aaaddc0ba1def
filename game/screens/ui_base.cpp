/*
 * Gives screens their links to the managers and the operations they share. awake() finds the
 * managers through the root that UIManager::Init sets, and the other methods work through those
 * links, most of them doing nothing when a link or component is missing. The rewarded-video flow
 * is the one with state over time: it mutes and pauses the game, hands the kit a callback, and
 * undoes both when the answer comes, before any reward is given.
 */
#include "game/screens/ui_base.h"

#include "engine/anim/skeleton_component.h"
#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/storage/stored_settings.h"
#include "engine/ui/click_handlers.h"
#include "engine/ui/image.h"
#include "game/data/data_manager.h"
#include "game/screens/log_ui.h"
#include "game/screens/tips_ui.h"
#include "game/screens/ui_manager.h"
#include "game/screens/video_pause.h"
#include "game/shell/assets_bundle_manager.h"
#include "game/shell/const.h"
#include "game/shell/game_manager.h"
#include "game/shell/game_scene_manager.h"
#include "game/shell/plat_utils.h"
#include "kit/ads/lm_ad_location.h"
#include "kit/ads/lm_ad_manager.h"
#include "kit/ads/reward_video_call_back.h"
#include "kit/core/lm_utils.h"
#include "kit/platform/platform_profile.h"

namespace flushline {

void UIBase::awake() {
  if (!linksManagers) return;
  if (!root) {
    // Only a screen the UIManager does not list can show without the root: it stays hidden.
    fl::log::error("Screen \"" + node()->name() +
                   "\" was shown before UIManager.Init gave it the root; it is hidden");
    // A derived awake() carries on after this return with its manager links still null, so what it
    // does next has to cope with that.
    node()->setActive(false);
    return;
  }
  gameManager = root->getComponent<GameManager>();
  dataManager = root->getComponent<DataManager>();
  uiCanvas = root->find("UICanvas");
  if (uiCanvas) uiManager = uiCanvas->getComponent<UIManager>();
  // Init runs only from a GameManager whose wiring passed its start-up check (the data
  // manager, the scene groups, the UI manager on "UICanvas"), so these links always hold.
  FL_ASSERT(gameManager && dataManager && uiManager && gameManager->gameSceneManager,
            "screen \"" + node()->name() + "\" is under a game root without its managers");
  // A copy taken at creation. Code that must follow a later change reads gameManager->language
  // instead, as initLanguageImg() does.
  language = gameManager->language;
  gameSceneManager = gameManager->gameSceneManager;
}

// An unknown name changes nothing on screen: ScreenByName() logs it and returns null.
void UIBase::ShowUI(const std::string& uiName) {
  if (UIBase* s = uiManager ? uiManager->ScreenByName(uiName) : nullptr) s->node()->setActive(true);
}
void UIBase::HideUI(const std::string& uiName) {
  if (UIBase* s = uiManager ? uiManager->ScreenByName(uiName) : nullptr)
    s->node()->setActive(false);
}
void UIBase::ShowScene(const std::string& sceneName) {
  if (fl::Node* g = gameSceneManager ? gameSceneManager->SceneByName(sceneName) : nullptr)
    g->setActive(true);
}
void UIBase::HideScene(const std::string& sceneName) {
  if (fl::Node* g = gameSceneManager ? gameSceneManager->SceneByName(sceneName) : nullptr)
    g->setActive(false);
}

void UIBase::showTip(const std::string& tip) {
  if (uiManager && uiManager->tipsUI) uiManager->tipsUI->Show(tip);
}

void UIBase::ShowLog(const std::string& str) {
  if (uiManager && uiManager->logUI) uiManager->logUI->AddLog(str);
}

void UIBase::SetImgimg(fl::Node* obj, const std::string& imgPath) {
  if (!obj) return;
  auto* image = obj->getComponent<fl::Image>();
  if (!image) return;
  bool found = gameManager && gameManager->assetsBundleManager &&
               gameManager->assetsBundleManager->Load_Sprite(imgPath);
  image->setSprite(found ? imgPath : std::string());
  // The native size is that of the current sprite, so it is applied after the sprite is set.
  image->setNativeSize();
}

void UIBase::SetCharacterSkin(fl::Node* chara, int skinID) {
  if (!chara) return;
  auto* skeleton = chara->getComponent<fl::SkeletonComponent>();
  if (!skeleton) return;
  // The old animation state belongs to the previous skeleton, so it is cleared before the data is
  // swapped; initialize(true) then rebuilds the component over what was there.
  skeleton->clearState();
  auto data = gameManager && gameManager->assetsBundleManager
                  ? gameManager->assetsBundleManager->Load_Skeleton(skinID)
                  : nullptr;
  skeleton->setSkeletonData(data);
  skeleton->initialize(true);
}

std::string UIBase::LanguageImgName(Language lang, const std::string& uiName,
                                    const std::string& nodeName) {
  // Any language other than Chinese gets the English pictures.
  return (lang == Language::Chinese ? "CN_" : "EN_") + uiName + "_" + nodeName;
}

void UIBase::initLanguageImg(const std::vector<fl::Ref<fl::Node>>& imgLanguage,
                             const std::string& uiName) {
  Language lang = gameManager ? gameManager->language : language;
  for (const auto& ref : imgLanguage)
    if (fl::Node* n = ref.get()) SetImgimg(n, LanguageImgName(lang, uiName, n->name()));
}

// Meant for 0 to 99. 42 gives the sprites "4" and "2"; 10 gives "1" and "0"; 7 sets only the units
// and hides the tens node. From 100 on the tens part would itself have two digits and name no
// single digit.
void UIBase::SetNumImg(fl::Node* shiObj, fl::Node* geObj, int targetNum) {
  int shi = targetNum / 10, ge = targetNum % 10;
  if (targetNum > 9 && shiObj) SetImgimg(shiObj, std::to_string(shi));
  SetImgimg(geObj, std::to_string(ge));
  if (geObj) geObj->setActive(true);
  if (shiObj) shiObj->setActive(targetNum > 9);
}

void UIBase::showAdVedeio(AdSuccessHander adSuccessHander, std::function<bool()> stillWanted) {
  if (!GameManager::openAd) {
    // Here the handler runs before this method returns and stillWanted is not asked, so callers
    // must be ready for the reward to come at once as well as later.
    if (adSuccessHander) adSuccessHander();
    return;
  }
  // The link is used without a check, so with the kit on awake() must have linked this screen
  // before a video is asked for.
  gameManager->muteAllSound();
  fl::Ref<UIBase> self(this);
  // The default turns false both when the screen has been destroyed and when it, or a node above
  // it, was switched off during the video.
  if (!stillWanted)
    stillWanted = [self] { return self && self->node() && self->node()->activeInHierarchy(); };
  // The game's time stands still until the kit answers (or drops the request).
  std::shared_ptr<VideoPause> pause = VideoPause::begin();
  fl::Ref<GameManager> manager = gameManager;
  // Reads the sound setting when the kit answers, not when the video was asked for, so a change in
  // between counts. It holds the manager rather than the screen, so the sound can come back even
  // if the screen is gone.
  auto replayUnlessOff = [manager] {
    GameManager* gm = manager.get();
    if (gm && fl::StoredSettings::current().getString(Const::sound, "") != Const::soundOff)
      gm->ReplayAllSound();
  };
  auto callBack = std::make_shared<kit::RewardVideoCallBack>(
      [pause, replayUnlessOff, handler = std::move(adSuccessHander), stillWanted] {
        // Time and sound are restored before stillWanted is asked, so a dropped reward still
        // leaves the game running and audible.
        pause->release();
        replayUnlessOff();
        if (!stillWanted()) {
          fl::log::warning(
              "Rewarded video: the reward came after what asked for it had ended; dropped");
          return;
        }
        if (handler) handler();
      },
      [pause, self, replayUnlessOff](std::string) {
        pause->release();
        if (UIBase* screen = self.get())
          screen->showTip(screen->language == Language::Chinese ? "视频奖励失败"
                                                                : "Video reward failed");
        replayUnlessOff();
      });
  if (!kit::LmUtils::adManager) {
    fl::log::error("Rewarded video: the kit has no ad manager (not started); no reward");
    // Takes the ordinary failure path, which undoes the mute and the pause made above.
    callBack->onFail("no ad manager");
    return;
  }
  kit::LmUtils::adManager->showReardVideoAd(callBack);
}

}  // namespace flushline

namespace flushline {
void UIBase::bindButton(const std::string& handlerName, std::function<void()> fn) {
  fl::ui::addClickHandler(*this, handlerName, std::move(fn));
}
}  // namespace flushline

namespace flushline {
void UIBase::ShowScreenAds(int bannerLocation, std::initializer_list<const char*> keys) {
  if (!GameManager::openAd || !kit::LmUtils::adManager) return;
  bool interstitial = false;
  switch (PlatUtils::profile().screens.popups) {
    case kit::PopupAds::None:
      // Leaves before the banner too, so this setting shows no ads from here at all.
      return;
    case kit::PopupAds::ConfiguredInterstitial:
      // One true flag is enough, and after it the rest are not read. A flag that is not configured
      // counts as false, so an empty list gives the banner alone.
      for (const char* key : keys)
        interstitial = interstitial || kit::LmUtils::getConfigBooleanValue(key, false);
      break;
    case kit::PopupAds::Interstitial:
      interstitial = true;
      break;
  }
  kit::LmUtils::adManager->showBannerAd(bannerLocation);
  // The location is fixed whatever bannerLocation is: the skin shop asks for its banner at Skin
  // and its interstitial still at Level.
  if (interstitial) kit::LmUtils::adManager->showIntersititialAd(kit::LmAdLocation::Level);
}
}  // namespace flushline
