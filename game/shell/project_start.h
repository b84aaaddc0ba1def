#pragma once
// The first scene's start-up ("GameStart"): picks the language, shows the project loading
// screen and has the bundle manager load every bundle and create the game root. The loading
// screen draws before any bundle: its pictures are built-in resources "Loading/<name>", which
// ProjectStart adds to the sprite library first (a missing one logs an error line and shows
// nothing).
#include "engine/core/component.h"
#include "engine/core/node.h"
#include "game/shell/enums.h"

namespace fl {
class Image;
}

namespace flushline {

class AssetsBundleManager;

/// The project loading screen: its bar creeps to 0.9 and waits there until it is hidden.
class ProjectLoadingUI : public fl::Component {
  FL_COMPONENT(ProjectLoadingUI)
  fl::Ref<fl::Image> progress;
  float curProgress = 0;
  float time = 0;

  /// Shows the language's title and "loading" pictures (children "title" and "txtLoading").
  void ShowLanguage(Language language);

  void onEnable() override;
  void update() override;
  void load(const fl::Fields& fields) override;
};

class ProjectStart : public fl::Component {
  FL_COMPONENT(ProjectStart)
  Language language = Language::Chinese;
  fl::Ref<ProjectLoadingUI> projectLoadingUI;
  fl::Ref<AssetsBundleManager> assetsBundleManager;
  TrueGame trueGame = TrueGame::maroonKite;

  void awake() override;
  void load(const fl::Fields& fields) override;
};

}  // namespace flushline
