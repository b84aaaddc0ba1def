/*
 * Gives whichever backend is installed its two calls per frame.
 */
#include "engine/audio/audio_system.h"

#include "engine/audio/audio_backend.h"

namespace fl {

void AudioSystem::step(const FrameClock& clock) {
  audio::backend().advance(clock.unscaledDeltaTime);
}

void AudioCommitSystem::step(const FrameClock& /*clock*/) {
  audio::backend().commit();
}

void AudioSystem::install(World& world) {
  // AudioSystem stands for both systems here, as they are added together.
  if (world.system<AudioSystem>()) return;
  world.addSystem(Stage::Input, std::make_unique<AudioSystem>());
  world.addSystem(Stage::Render, std::make_unique<AudioCommitSystem>());
}

}  // namespace fl
