/*
 * Stands in for a backend that is still being opened on another thread. Calls made meanwhile are
 * recorded in voices_ and toPrepare_; ready(), polled from advance() and commit(), passes the
 * finished backend to handOver(), which replays the record and sets inner_. Once inner_ is set,
 * calls are forwarded with the caller's voice id translated to the inner one, so ids given out
 * before the hand-over stay good after it.
 */
#include "engine/audio/deferred_audio_backend.h"

#include <algorithm>
#include <chrono>

#include "engine/audio/audio_clip.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/log.h"

namespace fl {

DeferredAudioBackend::DeferredAudioBackend(Open open, Opened opened)
    : opening_(std::async(std::launch::async, std::move(open))), opened_(std::move(opened)) {}

DeferredAudioBackend::~DeferredAudioBackend() {
  // valid() is false once get() has taken the result, so after a hand-over there is nothing to
  // wait for.
  if (opening_.valid()) opening_.wait();
}

const char* DeferredAudioBackend::name() const {
  return inner_ ? inner_->name() : "opening";
}

bool DeferredAudioBackend::ready() {
  if (inner_) return true;
  // A zero wait only polls, so a frame is not held up by an opening still running.
  if (opening_.valid() && opening_.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
    handOver(opening_.get());
  return inner_ != nullptr;
}

void DeferredAudioBackend::finishOpening() {
  if (inner_) return;
  if (opening_.valid()) handOver(opening_.get());
}

void DeferredAudioBackend::handOver(std::unique_ptr<AudioBackend> backend) {
  bool gotOne = backend != nullptr;
  if (!backend) backend = std::make_unique<NullAudioBackend>();
  // Clips come before voices, so that they are prepared by the time play() below uses them. Clips
  // freed meanwhile are skipped.
  for (auto& weak : toPrepare_)
    if (auto clip = weak.lock())
      if (!backend->prepare(*clip))
        log::error("audio: clip \"" + clip->name() + "\" cannot be played by the " +
                   backend->name() + " backend");
  toPrepare_.clear();
  for (auto& [id, v] : voices_) {
    v.inner = backend->openVoice();
    backend->setLoop(v.inner, v.loop);
    backend->setMute(v.inner, v.muted);
    backend->setVolume(v.inner, v.volume);
    if (v.playing && v.clip) {
      backend->play(v.inner, v.clip);
      if (v.paused) backend->setPaused(v.inner, true);
    }
    v.clip.reset();  // the backend holds it now
  }
  inner_ = std::move(backend);
  // Runs last, so the callback finds inner_ in place and the voices replayed.
  if (opened_) opened_(gotOne ? inner_.get() : nullptr);
}

DeferredAudioBackend::Voice* DeferredAudioBackend::find(VoiceId id) {
  auto it = voices_.find(id);
  return it == voices_.end() ? nullptr : &it->second;
}

const DeferredAudioBackend::Voice* DeferredAudioBackend::find(VoiceId id) const {
  auto it = voices_.find(id);
  return it == voices_.end() ? nullptr : &it->second;
}

VoiceId DeferredAudioBackend::innerVoice(VoiceId id) const {
  const Voice* v = find(id);
  return v ? v->inner : 0;
}

// Before the hand-over only a weak reference is kept, so a forgotten clip is not held alive.
// weak_from_this() needs a shared_ptr that already owns the clip, as in addClip.
bool DeferredAudioBackend::prepare(AudioClip& clip) {
  if (inner_) return inner_->prepare(clip);
  // Decoded for the device once it is open; until then every clip counts as playable.
  toPrepare_.push_back(clip.weak_from_this());
  return true;
}

VoiceId DeferredAudioBackend::openVoice() {
  // Ids come from this class's own counter, because the inner backend's are not known until it is
  // open.
  VoiceId id = next_++;
  Voice& v = voices_[id];
  if (inner_) v.inner = inner_->openVoice();
  return id;
}

void DeferredAudioBackend::closeVoice(VoiceId id) {
  auto it = voices_.find(id);
  if (it == voices_.end()) return;
  if (inner_) inner_->closeVoice(it->second.inner);
  voices_.erase(it);
}

void DeferredAudioBackend::play(VoiceId id, std::shared_ptr<const AudioClip> clip) {
  Voice* v = find(id);
  if (!v) return;
  if (inner_) {
    inner_->play(v->inner, std::move(clip));
    return;
  }
  // No time passes for a recorded play: it counts as playing whatever its length, and starts from
  // the beginning at the hand-over.
  v->clip = std::move(clip);
  v->playing = v->clip != nullptr;
  v->paused = false;
}

void DeferredAudioBackend::stop(VoiceId id) {
  Voice* v = find(id);
  if (!v) return;
  if (inner_) {
    inner_->stop(v->inner);
    return;
  }
  v->playing = v->paused = false;
  v->clip.reset();
}

void DeferredAudioBackend::setPaused(VoiceId id, bool paused) {
  Voice* v = find(id);
  if (!v) return;
  if (inner_) {
    inner_->setPaused(v->inner, paused);
    return;
  }
  if (v->playing) v->paused = paused;
}

void DeferredAudioBackend::setLoop(VoiceId id, bool loop) {
  Voice* v = find(id);
  if (!v) return;
  // After the hand-over the recorded value is no longer updated; the inner voice holds the current
  // one.
  if (inner_)
    inner_->setLoop(v->inner, loop);
  else
    v->loop = loop;
}

void DeferredAudioBackend::setMute(VoiceId id, bool muted) {
  Voice* v = find(id);
  if (!v) return;
  if (inner_)
    inner_->setMute(v->inner, muted);
  else
    v->muted = muted;
}

void DeferredAudioBackend::setVolume(VoiceId id, float volume) {
  Voice* v = find(id);
  if (!v) return;
  if (inner_)
    inner_->setVolume(v->inner, volume);
  else
    v->volume = std::clamp(volume, 0.0f, 1.0f);
}

bool DeferredAudioBackend::isPlaying(VoiceId id) const {
  const Voice* v = find(id);
  if (!v) return false;
  if (inner_) return inner_->isPlaying(v->inner);
  return v->playing && !v->paused;
}

bool DeferredAudioBackend::isPaused(VoiceId id) const {
  const Voice* v = find(id);
  if (!v) return false;
  if (inner_) return inner_->isPaused(v->inner);
  return v->paused;
}

void DeferredAudioBackend::advance(float dt) {
  // ready() may itself hand over, and the new backend then gets this frame's dt too.
  if (ready()) inner_->advance(dt);
}

void DeferredAudioBackend::commit() {
  if (ready()) inner_->commit();
}

}  // namespace fl
