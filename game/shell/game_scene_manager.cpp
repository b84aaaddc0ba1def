/*
 * Loads three scene-group references from the scene data, switches the main group on and looks
 * groups up by name; a reference left empty is skipped by Init and comes back from SceneByName as
 * null.
 */
#include "game/shell/game_scene_manager.h"

#include "engine/core/fields.h"
#include "game/shell/const.h"

namespace flushline {

void GameSceneManager::Init() {
  if (mainScene) mainScene->setActive(true);
}

fl::Node* GameSceneManager::SceneByName(const std::string& sceneName) const {
  if (sceneName == Const::loadingScene) return loadingScene.get();
  if (sceneName == Const::mainScene) return mainScene.get();
  if (sceneName == Const::gameScene) return gameScene.get();
  return nullptr;
}

void GameSceneManager::load(const fl::Fields& f) {
  f.getNode("loadingScene", loadingScene);
  f.getNode("mainScene", mainScene);
  f.getNode("gameScene", gameScene);
}

}  // namespace flushline
