#pragma once
// NullAudioBackend: silent, for headless runs and tests. Keeps what a real device would be
// doing (clip, playing, paused, looping, muted, volume, position) and ends a non-looping
// play after the clip's length of frame time.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace fl {

class NullAudioBackend : public AudioBackend {
 public:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    bool playing = false;
    bool paused = false;
    bool loop = false;
    bool muted = false;
    float volume = 1;
    /// Seconds into the current pass.
    double position = 0;
    /// How many times play() started a clip on this voice.
    int plays = 0;
  };

  const char* name() const override { return "null"; }
  bool prepare(AudioClip& clip) override;
  VoiceId openVoice() override;
  void closeVoice(VoiceId voice) override;
  void play(VoiceId voice, std::shared_ptr<const AudioClip> clip) override;
  void stop(VoiceId voice) override;
  void setPaused(VoiceId voice, bool paused) override;
  void setLoop(VoiceId voice, bool loop) override;
  void setMute(VoiceId voice, bool muted) override;
  void setVolume(VoiceId voice, float volume) override;
  bool isPlaying(VoiceId voice) const override;
  bool isPaused(VoiceId voice) const override;
  void advance(float dt) override;

  /// The voice's state, or null for an unknown id.
  const Voice* voice(VoiceId id) const;
  /// Names of the clips audible now: playing, not paused, not muted, volume above 0.
  std::vector<std::string> audibleClips() const;

 private:
  Voice* find(VoiceId id);
  std::map<VoiceId, Voice> voices_;
  VoiceId next_ = 1;
};

}  // namespace fl
