/*
 * Registers the button handler and shows the more-games widget on awake; a click then runs the
 * shared firstSceneLoader, which has to be set before the click for the scene to change.
 */
#include "game/shell/test_scene.h"

#include "engine/core/log.h"
#include "engine/ui/click_handlers.h"
#include "kit/ads/lm_ad_parame.h"
#include "kit/core/lm_utils.h"

namespace flushline {

std::function<void()> TestScene::firstSceneLoader;

void TestScene::awake() {
  fl::ui::addClickHandler(*this, "onBtnClickListener", [this] { onBtnClickListener(); });
  kit::LmAdParame record(node(), 0, 400, -1, -1, 0.8f);
  kit::LmUtils::showMoreGamesWidget(&record);
}

void TestScene::onBtnClickListener() {
  if (!firstSceneLoader) {
    fl::log::error("TestScene: no first scene to load");
    return;
  }
  firstSceneLoader();
}

}  // namespace flushline
