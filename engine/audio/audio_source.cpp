/*
 * Turns a source's settings and playback calls into calls on one voice of the installed backend.
 * The settings live in the source and are pushed when a voice is opened or a setter runs, so they
 * outlast a change of backend. play() opens the voice through ensureVoice(); the other calls go
 * through voice() and leave the backend alone while there is none.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <charconv>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/dump_info.h"
#include "engine/core/fields.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace fl {

// The voice, its generation and the application-pause flag keep their defaults, so a copy starts
// silent and opens its own voice.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip_(other.clip_),
      loop_(other.loop_),
      mute_(other.mute_),
      volume_(other.volume_),
      playOnAwake_(other.playOnAwake_) {}

AudioSource::~AudioSource() {
  closeVoice();
}

std::string AudioSource::clipName() const {
  return clip_ ? clip_->name() : std::string();
}

void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
  // Setting the same clip again leaves it playing.
  if (clip == clip_) return;
  stop();
  clip_ = std::move(clip);
}

void AudioSource::setClip(const std::string& name) {
  if (name.empty()) {
    setClip(std::shared_ptr<const AudioClip>());
    return;
  }
  auto clip = audio::findClip(name);
  if (!clip) log::error("audio: no clip named \"" + name + "\"");
  setClip(std::move(clip));
}

// An id counts only on the backend that issued it: after a change from generation 1 to 2, an id
// from 1 reads as 0 and the source is silent until the next play().
VoiceId AudioSource::voice() const {
  return voiceGeneration_ == audio::backendGeneration() ? voice_ : 0;
}

VoiceId AudioSource::ensureVoice() {
  if (VoiceId v = voice()) return v;
  AudioBackend& backend = audio::backend();
  voice_ = backend.openVoice();
  voiceGeneration_ = audio::backendGeneration();
  // The setters skip the backend while there is no voice, so a new voice must be given the stored
  // values here.
  backend.setLoop(voice_, loop_);
  backend.setMute(voice_, mute_);
  backend.setVolume(voice_, volume_);
  if (World::exists()) AudioSystem::install(World::current());
  return voice_;
}

void AudioSource::closeVoice() {
  // A stale id is only forgotten, since the current backend may have given the same number to
  // another voice.
  if (VoiceId v = voice()) audio::backend().closeVoice(v);
  voice_ = 0;
}

void AudioSource::play() {
  pausedByApplication_ = false;
  if (!clip_) {
    stop();
    return;
  }
  audio::backend().play(ensureVoice(), clip_);
}

void AudioSource::stop() {
  pausedByApplication_ = false;
  if (VoiceId v = voice()) audio::backend().stop(v);
}

void AudioSource::pause() {
  if (VoiceId v = voice()) audio::backend().setPaused(v, true);
}

void AudioSource::unPause() {
  pausedByApplication_ = false;
  if (VoiceId v = voice()) audio::backend().setPaused(v, false);
}

bool AudioSource::isPlaying() const {
  VoiceId v = voice();
  return v && audio::backend().isPlaying(v);
}

void AudioSource::setLoop(bool loop) {
  loop_ = loop;
  if (VoiceId v = voice()) audio::backend().setLoop(v, loop);
}

void AudioSource::setMute(bool mute) {
  mute_ = mute;
  if (VoiceId v = voice()) audio::backend().setMute(v, mute);
}

void AudioSource::setVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
  // std::clamp returns NaN unchanged, and NaN is the one value unequal to itself.
  if (!(volume_ == volume_)) volume_ = 0;  // NaN
  if (VoiceId v = voice()) audio::backend().setVolume(v, volume_);
}

void AudioSource::onEnable() {
  if (playOnAwake_ && clip_) play();
}

void AudioSource::onDisable() {
  stop();
}

void AudioSource::onDestroy() {
  closeVoice();
}

void AudioSource::onApplicationPause(bool paused) {
  VoiceId v = voice();
  if (!v) return;
  // Only a voice playing now is flagged, so one that was already paused stays paused on resume.
  if (paused && audio::backend().isPlaying(v)) {
    audio::backend().setPaused(v, true);
    pausedByApplication_ = true;
  } else if (!paused && pausedByApplication_) {
    audio::backend().setPaused(v, false);
    pausedByApplication_ = false;
  }
}

void AudioSource::load(const Fields& fields) {
  // An absent field keeps the current clip, while an empty one removes it.
  if (fields.has("clip")) setClip(fields.getString("clip"));
  setLoop(fields.getBool("loop", loop_));
  setMute(fields.getBool("mute", mute_));
  setVolume(fields.getFloat("volume", volume_));
  playOnAwake_ = fields.getBool("playOnAwake", playOnAwake_);
}

void AudioSource::describe(DumpInfo& info) const {
  char buf[32];
  auto end = std::to_chars(buf, buf + sizeof buf, volume_).ptr;
  info.extra["clip"] = clipName();
  info.extra["playing"] = isPlaying() ? "true" : "false";
  info.extra["mute"] = mute_ ? "true" : "false";
  info.extra["loop"] = loop_ ? "true" : "false";
  info.extra["volume"] = std::string(buf, end);
}

}  // namespace fl
