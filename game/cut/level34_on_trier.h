#pragma once
// Level34_OnTrier: a trigger of cut level 34. When "upSum" or the character enters it while
// cuts are left, the cutting phase ends at once (no cuts left, FinishCut).
#include "engine/core/component.h"

namespace flushline {

class Level34_OnTrier : public fl::Component {
  FL_COMPONENT(Level34_OnTrier)
  void onTriggerEnter(fl::Node* other) override;
};

}  // namespace flushline
