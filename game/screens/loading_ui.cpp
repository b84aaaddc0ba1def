/*
 * Fills a progress bar step by step and hands over once it is nearly full: update raises the fill,
 * and loadFinish runs the callback or opens the main menu, then takes the loading scene and screen
 * away.
 */
#include "game/screens/loading_ui.h"

#include "engine/core/fields.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "game/data/data_manager.h"
#include "game/shell/const.h"
#include "game/shell/game_scene_manager.h"

namespace flushline {

void LoadingUI::load(const fl::Fields& f) {
  f.getComponent("progress", progress);
  f.getNode("chara", chara);
}

void LoadingUI::onEnable() {
  if (progress) progress->setFillAmount(0);
  curProgress = 0;
  time = 0;
  if (dataManager) SetCharacterSkin(chara.get(), dataManager->UseSkinMan());
}

void LoadingUI::update() {
  if (!progress) return;
  // Tests the bar's own fill, which the tweens below also write, and not curProgress.
  if (progress->fillAmount() >= 0.9f) {
    loadFinish();
    return;
  }
  time += 1;  // one a frame
  if (time >= 1) {
    time = 0;
    curProgress += 0.05f;
    fl::Ref<fl::Image> bar = progress;
    fl::Tween::to([bar] { return bar ? bar->fillAmount() : 0.0f; },
                  [bar](float v) {
                    if (bar) bar->setFillAmount(v);
                  },
                  curProgress, 1.0f)
        .setTarget(node());
    progress->setFillAmount(curProgress);
  }
}

void LoadingUI::loadFinish() {
  if (onFinish) {
    // Moved out and emptied before the call, so the callback runs once and may itself set a new
    // onFinish.
    auto finish = std::move(onFinish);
    onFinish = nullptr;
    finish();
  } else {
    ShowUI(Const::mainUI);
    if (gameSceneManager && gameSceneManager->mainScene)
      gameSceneManager->mainScene->setActive(true);
  }
  if (gameSceneManager && gameSceneManager->loadingScene)
    gameSceneManager->loadingScene->setActive(false);
  HideUI(Const::loadingUI);
}

}  // namespace flushline
