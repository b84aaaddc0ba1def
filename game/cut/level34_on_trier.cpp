/*
 * Ends the cutting phase early from a trigger. Names are matched as substrings, so "upSum" with a
 * suffix counts too; the zero test keeps a second entry from running FinishCut again.
 */
#include "game/cut/level34_on_trier.h"

#include "engine/core/node.h"
#include "game/cut/cut_context.h"
#include "game/cut/pve_game_control.h"

namespace flushline {

void Level34_OnTrier::onTriggerEnter(fl::Node* other) {
  if (!other) return;
  const std::string& name = other->name();
  if (name.find("upSum") == std::string::npos && name.find("character") == std::string::npos)
    return;
  if (CurrentOriginLev() != 34) return;
  PvEGameControl* control = CurrentPvEGameControl();
  if (!control || control->remainCutTime == 0) return;
  control->remainCutTime = 0;
  control->FinishCut();
}

}  // namespace flushline
