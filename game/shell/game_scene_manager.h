#pragma once
// GameSceneManager: the three scene groups. The main group shows with the menu and the
// sign-in, the game group while a level is played, the loading group with the loading screen.
#include "engine/core/component.h"
#include "engine/core/node.h"

namespace flushline {

class GameSceneManager : public fl::Component {
  FL_COMPONENT(GameSceneManager)
  fl::Ref<fl::Node> loadingScene, mainScene, gameScene;

  /// Shows the main scene group.
  void Init();
  /// The group named "loadingScene", "mainScene" or "gameScene"; null for any other name.
  fl::Node* SceneByName(const std::string& sceneName) const;
  void load(const fl::Fields& fields) override;
};

}  // namespace flushline
