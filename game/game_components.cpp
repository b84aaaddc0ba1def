/*
 * Hands the game's component classes to the engine's registry, one add call per class. The
 * includes are needed in full because each add is instantiated with the class itself. A new
 * component therefore needs two edits here, its header above and its line in
 * registerGameComponents. ProjectLoadingUI and HideTipsUI have no header of their own name in the
 * list; their declarations arrive through the other headers.
 */
#include "game/game_components.h"

#include "engine/core/registry.h"
#include "game/cut/chi_lun_level28.h"
#include "game/cut/cut_obj_on_collider.h"
#include "game/cut/cut_object.h"
#include "game/cut/cut_sprite.h"
#include "game/cut/level12_chi_lun.h"
#include "game/cut/level20_stop_turn_right.h"
#include "game/cut/level33_tan_huang.h"
#include "game/cut/level34_on_trier.h"
#include "game/cut/mouse_down_control.h"
#include "game/cut/obj_on_collider.h"
#include "game/cut/pve_game_control.h"
#include "game/cut/pve_lev5_switch.h"
#include "game/cut/red_kuai_move.h"
#include "game/data/data_manager.h"
#include "game/drawpath/character.h"
#include "game/drawpath/fading_path.h"
#include "game/drawpath/pvp_game_control.h"
#include "game/screens/count_up_text.h"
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
  // Start-up and shared services come first, mixed with the general screen classes.
  fl::registry::add<ProjectStart>();
  fl::registry::add<ProjectLoadingUI>();
  fl::registry::add<AssetsBundleManager>();
  fl::registry::add<GameManager>();
  fl::registry::add<CountUpText>();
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
  // From here on come the classes of the draw-path mode: its controller, the characters it walks
  // and the fading paths.
  fl::registry::add<PvPGameControl>();
  fl::registry::add<Character>();
  fl::registry::add<FadingPath>();
  // The remaining classes belong to the cut mode. Several serve a single level, yet they are
  // registered together with the rest, whichever level is played.
  fl::registry::add<PvEGameControl>();
  fl::registry::add<MouseDownControl>();
  fl::registry::add<CutSprite>();
  fl::registry::add<CutObjOnCollider>();
  fl::registry::add<CutObject>();
  fl::registry::add<level12ChiLun>();
  fl::registry::add<level20StopTurnRight>();
  fl::registry::add<chiLun_Level28>();
  fl::registry::add<Level33_tanHuang>();
  fl::registry::add<Level34_OnTrier>();
  fl::registry::add<pveLev5_Switch>();
  fl::registry::add<ObjOnCollider>();
  fl::registry::add<RedKuaiMove>();
}

}  // namespace flushline
