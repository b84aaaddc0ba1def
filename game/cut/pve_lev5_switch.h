#pragma once
// pveLev5_Switch: the switch of cut level 5. The first thing that enters its trigger, other than
// the nodes "base", "switchBase" and "GameSpace", presses it: the switch sinks to world y -9.988
// in 0.5 s and the "redKuai" beside it (under the switch's grandparent) drops to y -6 in 1.5 s.
#include "engine/core/component.h"

namespace flushline {

class pveLev5_Switch : public fl::Component {
  FL_COMPONENT(pveLev5_Switch)
  void onTriggerEnter(fl::Node* other) override;
  bool pressed() const { return !canCheck; }

 private:
  bool canCheck = true;
};

}  // namespace flushline
