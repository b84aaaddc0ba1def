/*
 * Plays clips in bookkeeping only: each voice is a record in a map by id, and advance() moves its
 * position by frame time until the clip's length ends the play or wraps it. Calls with an unknown
 * id change nothing, and queries answer false or null for one.
 */
#include "engine/audio/null_audio_backend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"

namespace fl {

bool NullAudioBackend::prepare(AudioClip& /*clip*/) {
  return true;
}

VoiceId NullAudioBackend::openVoice() {
  VoiceId id = next_++;
  voices_[id] = Voice{};
  return id;
}

void NullAudioBackend::closeVoice(VoiceId voice) {
  voices_.erase(voice);
}

NullAudioBackend::Voice* NullAudioBackend::find(VoiceId id) {
  auto it = voices_.find(id);
  return it == voices_.end() ? nullptr : &it->second;
}

const NullAudioBackend::Voice* NullAudioBackend::voice(VoiceId id) const {
  auto it = voices_.find(id);
  return it == voices_.end() ? nullptr : &it->second;
}

void NullAudioBackend::play(VoiceId voice, std::shared_ptr<const AudioClip> clip) {
  Voice* v = find(voice);
  if (!v) return;
  v->clip = std::move(clip);
  // playing is true only with a clip set, which lets advance() and audibleClips() use clip without
  // a null check.
  v->playing = v->clip != nullptr;
  v->paused = false;
  v->position = 0;
  if (v->playing) ++v->plays;
}

void NullAudioBackend::stop(VoiceId voice) {
  // The clip stays held after a stop, until the next play() or closeVoice().
  if (Voice* v = find(voice)) {
    v->playing = false;
    v->paused = false;
    v->position = 0;
  }
}

void NullAudioBackend::setPaused(VoiceId voice, bool paused) {
  if (Voice* v = find(voice)) v->paused = paused && v->playing;
}
void NullAudioBackend::setLoop(VoiceId voice, bool loop) {
  if (Voice* v = find(voice)) v->loop = loop;
}
void NullAudioBackend::setMute(VoiceId voice, bool muted) {
  if (Voice* v = find(voice)) v->muted = muted;
}
void NullAudioBackend::setVolume(VoiceId voice, float volume) {
  if (Voice* v = find(voice)) v->volume = std::clamp(volume, 0.0f, 1.0f);
}

bool NullAudioBackend::isPlaying(VoiceId voice) const {
  const Voice* v = this->voice(voice);
  return v && v->playing && !v->paused;
}
bool NullAudioBackend::isPaused(VoiceId voice) const {
  const Voice* v = this->voice(voice);
  return v && v->paused;
}

void NullAudioBackend::advance(float dt) {
  for (auto& [id, v] : voices_) {
    if (!v.playing || v.paused) continue;
    double length = v.clip->length();
    v.position += dt;
    // A hair of slack so that 60 steps of 1/60 s finish a one-second clip.
    if (v.position + 1e-6 < length) continue;
    // A 2 s loop at 4.5 s goes on at 0.5 s, so one long step may cover several passes. Length 0 is
    // kept out because fmod by 0 gives NaN; such a loop just keeps playing.
    if (v.loop && length > 0) {
      v.position = std::fmod(v.position, length);
      // The slack above lets 0.9999995 of a 1 s loop through and fmod leaves it unchanged; without
      // this reset, position would still show the end of the old pass.
      if (length - v.position < 1e-6) v.position = 0;
    } else if (!v.loop) {
      // A clip of length 0 ends here on its first advance.
      v.playing = false;
      v.position = 0;
    }
  }
}

std::vector<std::string> NullAudioBackend::audibleClips() const {
  std::vector<std::string> out;
  // One name per audible voice, in order of voice id, so a clip on two voices appears twice.
  for (auto& [id, v] : voices_)
    if (v.playing && !v.paused && !v.muted && v.volume > 0) out.push_back(v.clip->name());
  return out;
}

}  // namespace fl
