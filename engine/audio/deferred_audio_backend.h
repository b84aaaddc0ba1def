#pragma once
// DeferredAudioBackend: a backend whose device opens on another thread, so that opening it (up
// to a tenth of a second while the system probes its sound cards) holds nothing else up.
//
// Until the opening ends it keeps what it is asked: the voices with their loop, mute and volume,
// the clip each plays and whether it is paused, and the clips to decode. At the first frame
// boundary after that (advance or commit) it hands all of it to the opened backend, so a sound
// asked for meanwhile (a menu's music) is heard, late by what the opening took, and from then on
// it passes every call through. When the opening gives no backend, a NullAudioBackend takes over
// in the same way. Main thread only, apart from the opening itself.
//
//   audio::installBackend(std::make_unique<DeferredAudioBackend>(
//       [] { return openSdlAudioBackend(); }, [](AudioBackend* opened) { /* log */ }));
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace fl {

class DeferredAudioBackend : public AudioBackend {
 public:
  using Open = std::function<std::unique_ptr<AudioBackend>()>;
  /// Called on the main thread when a backend takes over: the opened one, or null when the
  /// opening gave none (the null backend then plays).
  using Opened = std::function<void(AudioBackend* opened)>;

  /// Starts `open` on its own thread at once.
  explicit DeferredAudioBackend(Open open, Opened opened = {});
  /// Waits for an opening still running.
  ~DeferredAudioBackend() override;

  /// The backend that took over, or "opening".
  const char* name() const override;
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
  void commit() override;

  /// Waits for the opening and hands over now (the frame boundaries do it without waiting).
  void finishOpening();
  /// The backend that took over; null while the opening runs.
  AudioBackend* opened() const { return inner_.get(); }
  /// The opened backend's voice for one of ours; 0 before the hand-over or for an unknown id.
  VoiceId innerVoice(VoiceId voice) const;

 private:
  struct Voice {
    VoiceId inner = 0;  // the voice on the backend that took over
    std::shared_ptr<const AudioClip> clip;
    bool playing = false;
    bool paused = false;
    bool loop = false;
    bool muted = false;
    float volume = 1;
  };
  /// Hands over when the opening has ended; true once a backend took over.
  bool ready();
  void handOver(std::unique_ptr<AudioBackend> backend);
  Voice* find(VoiceId id);
  const Voice* find(VoiceId id) const;

  std::future<std::unique_ptr<AudioBackend>> opening_;
  Opened opened_;
  std::unique_ptr<AudioBackend> inner_;
  std::vector<std::weak_ptr<AudioClip>> toPrepare_;
  std::map<VoiceId, Voice> voices_;
  VoiceId next_ = 1;
};

}  // namespace fl
