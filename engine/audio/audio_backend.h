#pragma once
// AudioBackend: where sound goes. One voice per audio source; the engine talks to the installed
// backend only (the null backend by default, the SDL mixer once the app installs it).
//
// Frame contract: advance(dt) runs at the start of a frame (Stage::Input) with unscaled
// seconds; commit() at its end (Stage::Render) starts what play() asked for during the frame,
// so a loop flag set right after play() still applies to that play.
#include <cstdint>
#include <memory>

namespace fl {

class AudioClip;

/// A backend's voice; 0 is no voice.
using VoiceId = std::uint32_t;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;
  /// Decodes the clip for playback (AudioClip::setDecoded); false when it cannot be played.
  virtual bool prepare(AudioClip& clip) = 0;

  virtual VoiceId openVoice() = 0;
  /// Stops and forgets the voice; unknown ids are ignored.
  virtual void closeVoice(VoiceId voice) = 0;
  /// Plays `clip` from its start on the voice, replacing what it played, unpaused.
  virtual void play(VoiceId voice, std::shared_ptr<const AudioClip> clip) = 0;
  /// Ends playback; the voice keeps its loop, mute and volume settings.
  virtual void stop(VoiceId voice) = 0;
  virtual void setPaused(VoiceId voice, bool paused) = 0;
  /// Looping restarts the clip at its end; turning it off lets the current pass finish.
  virtual void setLoop(VoiceId voice, bool loop) = 0;
  /// A muted voice keeps playing silently.
  virtual void setMute(VoiceId voice, bool muted) = 0;
  /// 0 (silent) to 1 (full).
  virtual void setVolume(VoiceId voice, float volume) = 0;
  /// Playing and not paused; a play waiting for commit() counts.
  virtual bool isPlaying(VoiceId voice) const = 0;
  virtual bool isPaused(VoiceId voice) const = 0;

  virtual void advance(float dt) = 0;
  virtual void commit() {}
};

namespace audio {
/// The installed backend (the null backend until another is installed).
AudioBackend& backend();
/// Replaces the backend (null restores a fresh null backend); registered clips are decoded
/// again for it and every source opens a new voice on its next use.
void installBackend(std::unique_ptr<AudioBackend> backend);
/// Counts installs, so sources notice that their voice belongs to a previous backend.
std::uint64_t backendGeneration();
}  // namespace audio

}  // namespace fl
