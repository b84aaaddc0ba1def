#pragma once
// WAV files: the RIFF container with one PCM chunk, 16-bit mono.
#include <cstdint>
#include <string>
#include <vector>

namespace synth {

/// The bytes of a WAV file: 44-byte header ("RIFF", "WAVE", "fmt " PCM 1 channel 16 bits at
/// `sampleRate`, "data") followed by the samples, little-endian.
std::string encodeWav(const std::vector<int16_t>& samples, int sampleRate);

/// Writes encodeWav(...) to `path`; false with `error` set when the file cannot be written.
bool writeWav(const std::string& path, const std::vector<int16_t>& samples, int sampleRate,
              std::string& error);

}  // namespace synth
