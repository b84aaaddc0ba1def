// The installed audio backend and the clips registered by name: one state, because installing
// a backend decodes every registered clip again.
#include <map>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/core/log.h"

namespace fl {

// Only the format and length of info are kept; addClip has already logged any problem text.
AudioClip::AudioClip(std::string name, std::vector<std::uint8_t> bytes, ClipInfo info)
    : name_(std::move(name)),
      bytes_(std::move(bytes)),
      format_(info.format),
      length_(info.length) {}

namespace {

struct AudioState {
  // Declared first, destroyed last: clips free their decoded data while the backend still exists.
  std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudioBackend>();
  // Starts at 1, so a source whose stored generation is still 0 never matches a backend.
  std::uint64_t generation = 1;
  std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips;
};

AudioState& state() {
  static AudioState s;
  return s;
}

}  // namespace

namespace audio {

AudioBackend& backend() {
  return *state().backend;
}
std::uint64_t backendGeneration() {
  return state().generation;
}

void installBackend(std::unique_ptr<AudioBackend> backend) {
  AudioState& s = state();
  // Old decoded data is let go first, while the backend that was installed with it still exists.
  for (auto& [name, clip] : s.clips) clip->setDecoded(nullptr);
  s.backend = backend ? std::move(backend) : std::make_unique<NullAudioBackend>();
  // Makes voice ids from the previous backend stale: sources compare this number before they use
  // theirs.
  ++s.generation;
  // A clip that fails here stays registered, unlike in addClip, so a backend installed later tries
  // it again.
  for (auto& [name, clip] : s.clips)
    if (!s.backend->prepare(*clip))
      log::error("audio: clip \"" + name + "\" cannot be played by the " + s.backend->name() +
                 " backend");
}

std::shared_ptr<const AudioClip> addClip(std::string name, std::span<const std::uint8_t> bytes,
                                         double lengthSeconds) {
  ClipInfo info = readClipInfo(bytes);
  if (!info.problem.empty())
    log::warning("audio: clip \"" + name + "\" has a broken header (" + info.problem +
                 "); its length is unknown");
  // 0 counts as an override too; the default of -1 keeps the header's length.
  if (lengthSeconds >= 0) info.length = lengthSeconds;
  auto clip = std::make_shared<AudioClip>(
      name, std::vector<std::uint8_t>(bytes.begin(), bytes.end()), std::move(info));
  AudioState& s = state();
  // Prepared before it enters the map, so a failure leaves an earlier clip of this name in place.
  if (!s.backend->prepare(*clip)) {
    log::error("audio: clip \"" + name + "\" cannot be decoded by the " + s.backend->name() +
               " backend; not registered");
    return nullptr;
  }
  s.clips[name] = clip;
  return clip;
}

std::shared_ptr<const AudioClip> findClip(std::string_view name) {
  // The transparent std::less<> lets a string_view be looked up without building a string.
  auto& clips = state().clips;
  auto it = clips.find(name);
  return it == clips.end() ? nullptr : it->second;
}

void clearClips() {
  state().clips.clear();
}

}  // namespace audio

}  // namespace fl
