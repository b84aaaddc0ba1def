#pragma once
// The audio backend's place in the frame: advance at Stage::Input (unscaled time, so a pause
// of the time scale does not hold sound back), commit at Stage::Render. Installed on the
// current world when a source first plays.
#include "engine/core/world.h"

namespace fl {

class AudioSystem : public System {
 public:
  void step(const FrameClock& clock) override;
  /// Installs both audio stages on `world` once.
  static void install(World& world);
};

class AudioCommitSystem : public System {
 public:
  void step(const FrameClock& clock) override;
};

}  // namespace fl
