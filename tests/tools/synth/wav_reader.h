/*
 * Parses a whole WAV file held in a string into its format fields and 16-bit samples. readWav
 * checks the outer header, then steps from chunk to chunk, using read16 and read32 for the
 * little-endian numbers. Failures come back as text in WavInfo::error with ok left false, so a
 * caller must look at ok before using the samples.
 */
#pragma once
// Reads back the WAV files the synthesiser writes, checking the container as a player would.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace synth::testing {

struct WavInfo {
  bool ok = false;
  std::string error;
  int format = 0;
  int channels = 0;
  int sampleRate = 0;
  int byteRate = 0;
  int blockAlign = 0;
  int bits = 0;
  std::vector<int16_t> samples;
};

// Builds the value from the highest byte down: 22 56 00 00 gives 0x5622 = 22050. The cast stops
// bytes above 7F from being sign-extended. The caller must make sure that four bytes are there.
inline uint32_t read32(const std::string& b, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
  return v;
}

inline uint16_t read16(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) |
                               (static_cast<unsigned char>(b[at + 1]) << 8));
}

/// Walks the RIFF chunks: needs "fmt " before "data" and sizes that agree with the file.
inline WavInfo readWav(const std::string& b) {
  WavInfo w;
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
    w.error = "no RIFF/WAVE header";
    return w;
  }
  // The size field leaves out its own four bytes and the "RIFF" tag before it, so a file of 66194
  // bytes must state 66186.
  if (read32(b, 4) + 8 != b.size()) {
    w.error = "RIFF size does not match the file size";
    return w;
  }
  size_t at = 12;
  bool haveFormat = false;
  while (at + 8 <= b.size()) {
    std::string id = b.substr(at, 4);
    uint32_t size = read32(b, at + 4);
    at += 8;
    if (at + size > b.size()) {
      w.error = "chunk " + id + " runs past the end";
      return w;
    }
    // A longer format chunk is accepted; its extra bytes are stepped over with the rest of the
    // chunk.
    if (id == "fmt " && size >= 16) {
      w.format = read16(b, at);
      w.channels = read16(b, at + 2);
      w.sampleRate = static_cast<int>(read32(b, at + 4));
      w.byteRate = static_cast<int>(read32(b, at + 8));
      w.blockAlign = read16(b, at + 12);
      w.bits = read16(b, at + 14);
      haveFormat = true;
    } else if (id == "data") {
      // Without the format the sample bytes could not be interpreted, so this order is required.
      if (!haveFormat) {
        w.error = "data before fmt";
        return w;
      }
      w.samples.resize(size / 2);
      for (size_t i = 0; i < w.samples.size(); ++i) {
        w.samples[i] = static_cast<int16_t>(read16(b, at + 2 * i));
      }
      w.ok = size % 2 == 0;
      if (!w.ok) w.error = "odd data size";
      // Reading ends at the first data chunk; whatever follows it is not examined.
      return w;
    }
    // Chunks start at even offsets and the padding byte is not part of the stated size, so a chunk
    // of 5 bytes advances by 6.
    at += size + (size & 1);
  }
  w.error = "no data chunk";
  return w;
}

}  // namespace synth::testing
