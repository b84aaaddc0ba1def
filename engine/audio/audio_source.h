#pragma once
// AudioSource: a component that plays one clip at a time on its own voice of the installed
// audio backend.
//
// Setting another clip stops what played; play() starts the clip from its beginning (or
// stops when there is no clip); mute keeps playing silently; a non-looping clip stops after its
// length. Disabling the component or deactivating its node stops it; the application's pause
// pauses it until the application resumes. Scene-data fields: "clip" (a registered clip name),
// "loop", "mute", "volume" (0..1, default 1), "playOnAwake" (default false: plays whenever the
// source becomes enabled).
#include <memory>
#include <string>

#include "engine/audio/audio_backend.h"
#include "engine/core/component.h"

namespace fl {

class AudioClip;

class AudioSource : public Component {
  FL_COMPONENT(AudioSource)
  AudioSource() = default;
  AudioSource(const AudioSource& other);
  ~AudioSource() override;

  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  /// "" when there is no clip.
  std::string clipName() const;
  /// Null for no clip. A clip other than the current one stops playback.
  void setClip(std::shared_ptr<const AudioClip> clip);
  /// The registered clip of that name; "" for none. An unknown name logs an error and leaves
  /// the source without a clip.
  void setClip(const std::string& name);

  void play();
  void stop();
  void pause();
  void unPause();
  /// Playing and not paused (true from play() on, even before the device starts it).
  bool isPlaying() const;

  bool loop() const { return loop_; }
  void setLoop(bool loop);
  bool mute() const { return mute_; }
  void setMute(bool mute);
  /// 0..1; values outside are clamped.
  float volume() const { return volume_; }
  void setVolume(float volume);
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool play) { playOnAwake_ = play; }

  /// This source's voice on the current backend; 0 until it first needs one.
  VoiceId voice() const;

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void onApplicationPause(bool paused) override;
  void load(const Fields& fields) override;
  void describe(DumpInfo& info) const override;

 private:
  /// Opens a voice on the current backend when it has none there yet.
  VoiceId ensureVoice();
  void closeVoice();

  std::shared_ptr<const AudioClip> clip_;
  bool loop_ = false;
  bool mute_ = false;
  float volume_ = 1;
  bool playOnAwake_ = false;
  bool pausedByApplication_ = false;
  VoiceId voice_ = 0;
  std::uint64_t voiceGeneration_ = 0;
};

}  // namespace fl
