/*
 * Sets the flag that CutObject tests before its right turn; a turn already under way goes on,
 * since only its start reads the flag.
 */
#include "game/cut/level20_stop_turn_right.h"

#include "engine/core/log.h"
#include "engine/core/node.h"
#include "game/cut/cut_object.h"

namespace flushline {

void level20StopTurnRight::onTriggerEnter(fl::Node* other) {
  if (originLev != 20 || !other) return;
  auto* object = other->getComponent<CutObject>();
  if (!object) return;
  object->hasTurnRight = true;
  fl::log::info("touchStopTurnRight");
}

}  // namespace flushline
