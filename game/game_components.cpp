#include "game/game_components.h"

#include "engine/core/registry.h"
#include "game/data/data_manager.h"
#include "game/drawpath/character.h"
#include "game/drawpath/pvp_game_control.h"
#include "game/screens/game_over_ui.h"
#include "game/screens/game_ui.h"
#include "game/screens/loading_ui.h"
#include "game/screens/log_ui.h"
#include "game/screens/main_ui.h"
#include "game/screens/sign_ui.h"
#include "game/screens/skin_ui.h"
#include "game/screens/tips_ui.h"
#include "game/screens/ui_manager.h"
#include "game/shell/assets_bundle_manager.h"
#include "game/shell/game_manager.h"
#include "game/shell/game_scene_manager.h"
#include "game/shell/project_start.h"

namespace flushline {

void registerGameComponents() {
  fl::registry::add<ProjectStart>();
  fl::registry::add<ProjectLoadingUI>();
  fl::registry::add<AssetsBundleManager>();
  fl::registry::add<GameManager>();
  fl::registry::add<GameSceneManager>();
  fl::registry::add<DataManager>();
  fl::registry::add<UIManager>();
  fl::registry::add<TipsUI>();
  fl::registry::add<HideTipsUI>();
  fl::registry::add<LoadingUI>();
  fl::registry::add<LogUI>();
  fl::registry::add<MainUI>();
  fl::registry::add<SignUI>();
  fl::registry::add<SkinUI>();
  fl::registry::add<GameUI>();
  fl::registry::add<GameOverUI>();
  fl::registry::add<PvPGameControl>();
  fl::registry::add<Character>();
}

}  // namespace flushline
