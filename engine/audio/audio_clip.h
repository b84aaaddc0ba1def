#pragma once
// AudioClip: one sound by name, kept encoded (WAV or Ogg bytes from an asset bundle) and
// decoded by the installed audio backend. Clips are registered by name and shared.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/clip_info.h"

namespace fl {

class AudioClip : public std::enable_shared_from_this<AudioClip> {
 public:
  AudioClip(std::string name, std::vector<std::uint8_t> bytes, ClipInfo info);

  const std::string& name() const { return name_; }
  AudioFormat format() const { return format_; }
  /// Seconds of one play-through; 0 when unknown (a non-looping play then ends at once).
  double length() const { return length_; }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }

  // For backends: their decoded form of the clip, replaced when another backend is installed.
  void* decoded() const { return decoded_.get(); }
  void setDecoded(std::shared_ptr<void> decoded) { decoded_ = std::move(decoded); }
  void setLength(double seconds) { length_ = seconds; }

 private:
  std::string name_;
  std::vector<std::uint8_t> bytes_;
  AudioFormat format_;
  double length_;
  std::shared_ptr<void> decoded_;
};

namespace audio {
/// Registers (or replaces) the clip `name` from encoded bytes, decoded by the current backend.
/// `lengthSeconds` >= 0 overrides the length read from the header. Returns null, with an error
/// line, when the backend cannot decode the bytes; the name is then left as it was.
std::shared_ptr<const AudioClip> addClip(std::string name, std::span<const std::uint8_t> bytes,
                                         double lengthSeconds = -1);
/// The clip registered under `name`, or null.
std::shared_ptr<const AudioClip> findClip(std::string_view name);
/// Forgets every clip (sources keep the ones they hold).
void clearClips();
}  // namespace audio

}  // namespace fl
