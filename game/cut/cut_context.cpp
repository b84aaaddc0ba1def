/*
 * Resolves the level number and the cut-mode controller anew on each call through the in-game
 * screen; a missing link in the chain yields 0 or null, so callers test the result.
 */
#include "game/cut/cut_context.h"

#include "engine/core/log.h"
#include "game/cut/pve_game_control.h"
#include "game/screens/game_ui.h"
#include "game/shell/game_manager.h"

namespace flushline {

int CurrentOriginLev() {
  GameUI* ui = GameUI::gameUI.get();
  return ui ? ui->GetOriginLev() : 0;
}

PvEGameControl* CurrentPvEGameControl() {
  GameUI* ui = GameUI::gameUI.get();
  PvEGameControl* control = ui && ui->gameManager ? ui->gameManager->pveGameControl.get() : nullptr;
  if (!control) fl::log::error("No cut-mode controller on the in-game screen's game root.");
  return control;
}

}  // namespace flushline
