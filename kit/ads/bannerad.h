#pragma once
// Drop-in ad requests: bannerad shows the banner of location `pos` while its node is enabled
// and hides it when disabled; insterad asks for an interstitial each time it is enabled. Both go
// through every gate of the ad manager. Scene data field: "pos" (int).
#include "engine/core/component.h"

namespace kit {

class bannerad final : public fl::Component {
  FL_COMPONENT(bannerad)
 public:
  void onEnable() override;
  void onDisable() override;
  void load(const fl::Fields& fields) override;
  int pos = 0;
};

class insterad final : public fl::Component {
  FL_COMPONENT(insterad)
 public:
  void onEnable() override;
  void load(const fl::Fields& fields) override;
  int pos = 0;
};

}  // namespace kit
