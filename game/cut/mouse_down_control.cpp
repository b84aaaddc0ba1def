/*
 * Looks up the cut-mode controller once in start() and passes pointer events to it. The
 * controller's pressTaken_ flag makes a press or release that reaches it twice count once.
 */
#include "game/cut/mouse_down_control.h"

#include "engine/core/log.h"
#include "game/cut/pve_game_control.h"

namespace flushline {

void MouseDownControl::start() {
  fl::Node* space = fl::Node::findActive(kGameSpace);
  pvEGameControl = space ? space->getComponent<PvEGameControl>() : nullptr;
  if (!pvEGameControl) fl::log::error(std::string("No PvEGameControl on ") + kGameSpace + ".");
}

void MouseDownControl::onPointerDown() {
  if (pvEGameControl) pvEGameControl->PointerDown();
}

void MouseDownControl::onPointerUp() {
  if (pvEGameControl) pvEGameControl->PointerUp();
}

}  // namespace flushline
