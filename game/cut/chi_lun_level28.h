#pragma once
// chiLun_Level28: the gear of cut level 28. It turns a full circle every 4 s, the positive way
// when the second "_" part of its node name contains "Shun", and gives every body that touches
// it a push of 60 (engine force mode) the way it turns: right (+x) or left (-x).
#include "engine/core/component.h"

namespace flushline {

class chiLun_Level28 : public fl::Component {
  FL_COMPONENT(chiLun_Level28)
  void start() override;
  void onCollisionEnter(fl::Node* other) override;
  bool turnsPositive() const { return isShun; }

 private:
  bool isShun = false;
};

}  // namespace flushline
