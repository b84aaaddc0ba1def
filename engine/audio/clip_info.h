#pragma once
// What an encoded clip's header tells: its format and how long one play-through lasts.
#include <cstdint>
#include <span>
#include <string>

namespace fl {

enum class AudioFormat { Unknown, Wav, OggVorbis, OggOpus };

struct ClipInfo {
  AudioFormat format = AudioFormat::Unknown;
  /// Seconds of one play-through; 0 when the header gives none.
  double length = 0;
  /// Why the header could not be read (a recognised format with broken data); empty when fine.
  std::string problem;
};

/// Reads a RIFF/WAVE header (length = data bytes / byte rate; a data chunk cut short counts
/// what is present) or an Ogg stream (length = last granule position / sample rate). Never
/// reads outside `bytes`; unrecognised data gives Unknown with no problem.
ClipInfo readClipInfo(std::span<const std::uint8_t> bytes);

}  // namespace fl
