/*
 * Plays clips through SDL_mixer, giving each open voice a mixer channel of its own. The device is
 * opened first and the backend object built only once that succeeds, since it reads the device's
 * format and shuts the audio system down when destroyed. prepare() decodes a clip, play() marks a
 * voice pending, and commit() starts the pending voices. advance() restarts a voice whose loop was
 * turned on midway through a single pass. Volume, mute and loop belong to the voice, so they carry
 * over from one play to the next.
 */
#include "engine/audio/sdl_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/deferred_audio_backend.h"
#include "engine/core/log.h"

namespace fl {

namespace {

constexpr int kInitialChannels = 8;

class SdlAudioBackend : public AudioBackend {
 public:
  // Needs the device already open: the mixer converts decoded samples to this format, and
  // prepare() works out clip lengths from it.
  SdlAudioBackend() { Mix_QuerySpec(&frequency_, &format_, &channels_); }
  ~SdlAudioBackend() override {
    // Undoes the opening in reverse: the channels fall silent before the device closes, then the
    // decoders and SDL's audio part go.
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();  // frees SDL's own state too
  }

  const char* name() const override { return "SDL mixer"; }

  bool prepare(AudioClip& clip) override {
    const auto& bytes = clip.bytes();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // Closed here: the mixer leaks the stream when it rejects the data, even when asked to close.
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 0) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!chunk) {
      log::error("audio: the mixer cannot decode \"" + clip.name() + "\": " + Mix_GetError());
      return false;
    }
    clip.setDecoded(
        std::shared_ptr<void>(chunk, [](void* c) { Mix_FreeChunk(static_cast<Mix_Chunk*>(c)); }));
    if (clip.length() <= 0) {
      // A frame holds one sample per channel. With 16-bit stereo that is 16 / 8 * 2 = 4 bytes, so
      // 176400 bytes at 44100 Hz last 1 second. A length the clip already has is kept.
      int frameBytes = SDL_AUDIO_BITSIZE(format_) / 8 * channels_;
      if (frameBytes > 0 && frequency_ > 0)
        clip.setLength(double(chunk->alen) / frameBytes / frequency_);
    }
    return true;
  }

  VoiceId openVoice() override {
    int channel;
    if (!free_.empty()) {
      channel = free_.back();
      free_.pop_back();
    } else {
      // With no freed channel to reuse, the next number is taken: the ninth voice gets channel 8
      // and raises the mixer's count from 8 to 9.
      channel = allocated_++;
      if (allocated_ > Mix_AllocateChannels(-1))
        Mix_AllocateChannels(std::max(allocated_, kInitialChannels));
    }
    // Channel 0 gives id 1, so 0 is never a voice's id. A closed voice's id comes back when its
    // channel is reused.
    VoiceId id = static_cast<VoiceId>(channel) + 1;
    Voice fresh;
    fresh.channel = channel;
    voices_[id] = std::move(fresh);
    // A reused channel still has the volume its former voice set.
    applyVolume(voices_[id]);
    return id;
  }

  void closeVoice(VoiceId id) override {
    auto it = voices_.find(id);
    if (it == voices_.end()) return;
    Mix_HaltChannel(it->second.channel);
    free_.push_back(it->second.channel);
    voices_.erase(it);
  }

  // Makes no sound until commit(). A null or undecoded clip leaves the voice stopped. The channel
  // is halted before the clip is replaced, because it may still be reading the old clip's samples.
  void play(VoiceId id, std::shared_ptr<const AudioClip> clip) override {
    Voice* v = find(id);
    if (!v) return;
    Mix_HaltChannel(v->channel);
    v->clip = std::move(clip);
    v->pending = v->clip && v->clip->decoded();
    v->active = false;
    v->paused = false;
  }

  void stop(VoiceId id) override {
    Voice* v = find(id);
    if (!v) return;
    v->pending = v->active = v->paused = false;
    Mix_HaltChannel(v->channel);
  }

  void setPaused(VoiceId id, bool paused) override {
    Voice* v = find(id);
    if (!v || (!v->pending && !v->active)) return;
    v->paused = paused;
    // A pending voice has nothing on its channel yet; it keeps the flag, and start() pauses the
    // channel as soon as it plays.
    if (v->active) paused ? Mix_Pause(v->channel) : Mix_Resume(v->channel);
  }

  void setLoop(VoiceId id, bool loop) override {
    Voice* v = find(id);
    if (!v || v->loop == loop) return;
    v->loop = loop;
    if (!v->active || !Mix_Playing(v->channel)) return;
    if (!loop && v->startedLooping) {
      // Let the pass in progress finish, then end.
      double length = v->clip->length();
      double elapsed = (SDL_GetTicks() - v->startTicks) / 1000.0;
      // For a 2-second clip 5 seconds after its start, fmod gives 1 second into the third pass,
      // leaving 1 second, or 1000 ms.
      double left = length > 0 ? length - std::fmod(elapsed, length) : 0;
      // At least 1 ms, because 0 would clear the expiry instead of ending the sound.
      Mix_ExpireChannel(v->channel, std::max(1, int(std::lround(left * 1000))));
    } else if (loop) {
      Mix_ExpireChannel(v->channel, 0);  // advance() restarts it when the pass ends
    }
  }

  void setMute(VoiceId id, bool muted) override {
    if (Voice* v = find(id)) {
      v->muted = muted;
      applyVolume(*v);
    }
  }

  void setVolume(VoiceId id, float volume) override {
    if (Voice* v = find(id)) {
      v->volume = std::clamp(volume, 0.0f, 1.0f);
      applyVolume(*v);
    }
  }

  bool isPlaying(VoiceId id) const override {
    auto it = voices_.find(id);
    if (it == voices_.end()) return false;
    const Voice& v = it->second;
    if (v.paused) return false;
    if (v.pending) return true;
    // active stays set when a clip runs out by itself, so the mixer has the last word.
    return v.active && Mix_Playing(v.channel) && !Mix_Paused(v.channel);
  }

  bool isPaused(VoiceId id) const override {
    auto it = voices_.find(id);
    return it != voices_.end() && it->second.paused;
  }

  void advance(float /*dt*/) override {
    // A loop turned on during a single pass: start the next pass once that one ended.
    for (auto& [id, v] : voices_)
      if (v.active && v.loop && !v.startedLooping && !Mix_Playing(v.channel)) start(v);
  }

  void commit() override {
    for (auto& [id, v] : voices_)
      if (v.pending) start(v);
  }

 private:
  struct Voice {
    int channel = -1;
    std::shared_ptr<const AudioClip> clip;
    bool pending = false;  // play() asked, starts at commit()
    bool active = false;   // started on the mixer channel
    bool paused = false;
    bool loop = false;
    // How the current pass was started; differs from loop once setLoop() changes it mid-pass.
    bool startedLooping = false;
    bool muted = false;
    float volume = 1;
    Uint32 startTicks = 0;
  };

  Voice* find(VoiceId id) {
    auto it = voices_.find(id);
    return it == voices_.end() ? nullptr : &it->second;
  }

  void applyVolume(const Voice& v) {
    Mix_Volume(v.channel, v.muted ? 0 : int(std::lround(v.volume * MIX_MAX_VOLUME)));
  }

  void start(Voice& v) {
    v.pending = false;
    auto* chunk = static_cast<Mix_Chunk*>(v.clip->decoded());
    // -1 repeats without end, 0 plays a single pass.
    if (!chunk || Mix_PlayChannel(v.channel, chunk, v.loop ? -1 : 0) < 0) {
      log::error("audio: the mixer cannot play \"" + v.clip->name() + "\": " + Mix_GetError());
      v.active = false;
      return;
    }
    v.active = true;
    v.startedLooping = v.loop;
    v.startTicks = SDL_GetTicks();
    if (v.paused) Mix_Pause(v.channel);
  }

  int frequency_ = 0;
  Uint16 format_ = 0;
  int channels_ = 0;
  int allocated_ = 0;
  std::vector<int> free_;
  std::map<VoiceId, Voice> voices_;
};

}  // namespace

std::unique_ptr<AudioBackend> openSdlAudioBackend(std::string* problem) {
  auto fail = [&](std::string why) -> std::unique_ptr<AudioBackend> {
    if (problem)
      *problem = std::move(why);
    else
      log::error("audio: " + why);
    return nullptr;
  };
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) < 0)
    return fail(std::string("no audio device (") + SDL_GetError() + ")");
  // Not fatal: other formats such as WAV still play.
  if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0)
    log::warning(std::string("audio: the mixer reads no Ogg clips (") + Mix_GetError() + ")");
  // A buffer of 1024 frames at 44100 Hz holds about 23 ms of sound.
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) < 0) {
    // The message is built before the clean-up calls, which could replace the mixer's error text.
    std::string why = std::string("the audio device cannot open (") + Mix_GetError() + ")";
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return fail(why);
  }
  Mix_AllocateChannels(kInitialChannels);
  return std::make_unique<SdlAudioBackend>();
}

namespace audio {
bool installSdlBackend() {
  std::string problem;
  auto backend = openSdlAudioBackend(&problem);
  if (!backend) {
    log::warning("audio: " + problem + "; playing silently (null backend)");
    return false;
  }
  installBackend(std::move(backend));
  log::info(std::string("audio: playing through the SDL mixer (") + SDL_GetCurrentAudioDriver() +
            ")");
  return true;
}

void installSdlBackendInBackground() {
  // SDL's start-up state (its clock, the event queue) is set up here, on the calling thread, so
  // the opening thread only adds the audio part while this thread may open a window meanwhile.
  SDL_InitSubSystem(SDL_INIT_EVENTS);
  // Shared by both callbacks, which run after this function has returned: the first writes the
  // reason, the second logs it.
  auto problem = std::make_shared<std::string>();
  installBackend(std::make_unique<DeferredAudioBackend>(
      [problem] { return openSdlAudioBackend(problem.get()); },
      [problem](AudioBackend* opened) {
        if (opened)
          log::info(std::string("audio: playing through the SDL mixer (") +
                    SDL_GetCurrentAudioDriver() + ")");
        else
          log::warning("audio: " + *problem + "; playing silently (null backend)");
      }));
}
}  // namespace audio

}  // namespace fl
