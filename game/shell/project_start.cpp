#include "game/shell/project_start.h"

#include "engine/core/fields.h"
#include "engine/ui/image.h"
#include "game/shell/assets_bundle_manager.h"
#include "game/shell/game_manager.h"

namespace flushline {

void ProjectLoadingUI::load(const fl::Fields& f) {
  f.getComponent("progress", progress);
}

void ProjectLoadingUI::onEnable() {
  if (progress) progress->setFillAmount(0);
  curProgress = 0;
  time = 0;
}

void ProjectLoadingUI::update() {
  if (!progress || progress->fillAmount() >= 0.9f) return;
  curProgress += 0.001f;
  progress->setFillAmount(curProgress);
}

void ProjectStart::load(const fl::Fields& f) {
  language = static_cast<Language>(f.getInt("language", int(language)));
  trueGame = static_cast<TrueGame>(f.getInt("trueGame", int(trueGame)));
}

void ProjectStart::awake() {
  language = GameManager::ChooseLanguage(language);
  if (fl::Node* loading = node()->find("UICanvas/ProjectLoadingUI")) {
    projectLoadingUI = loading->getComponent<ProjectLoadingUI>();
    loading->setActive(true);
  }
  assetsBundleManager = getComponent<AssetsBundleManager>();
  if (assetsBundleManager) assetsBundleManager->Init();
}

}  // namespace flushline
