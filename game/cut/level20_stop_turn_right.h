#pragma once
// level20StopTurnRight: a trigger of cut level 20 that bars the right turn of the CutObject
// entering it, so that the object never makes that turn.
#include "engine/core/component.h"

namespace flushline {

class level20StopTurnRight : public fl::Component {
  FL_COMPONENT(level20StopTurnRight)
  /// Sets hasTurnRight of an entering CutObject and logs "touchStopTurnRight".
  void onTriggerEnter(fl::Node* other) override;

 private:
  int originLev = 20;  // the level in which it acts
};

}  // namespace flushline
