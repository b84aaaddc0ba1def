#pragma once
// Small encoded clips built in memory for the audio tests.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace fl::testing {

using Bytes = std::vector<std::uint8_t>;

inline void put32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
inline void put16(Bytes& b, uint16_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
inline void putTag(Bytes& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(uint8_t(tag[i]));
}
inline void append(Bytes& b, const Bytes& more) {
  for (uint8_t v : more) b.push_back(v);
}

struct WavShape {
  uint32_t rate = 8000;
  uint16_t channels = 1;
  uint16_t bits = 16;
  double seconds = 0.5;
  /// Bytes the data chunk claims beyond those present (a file cut short).
  uint32_t missing = 0;
  /// An odd-sized chunk placed before the data chunk.
  bool extraChunk = false;
};

/// A PCM WAV file holding a quiet 440 Hz tone.
inline Bytes makeWav(const WavShape& s) {
  uint16_t blockAlign = uint16_t(s.channels * s.bits / 8);
  auto frames = uint32_t(std::lround(s.seconds * s.rate));
  Bytes samples;
  for (uint32_t f = 0; f < frames; ++f) {
    double v = 0.1 * std::sin(2 * M_PI * 440 * f / s.rate);
    for (uint16_t c = 0; c < s.channels; ++c) {
      if (s.bits == 8)
        samples.push_back(uint8_t(128 + v * 127));
      else
        put16(samples, uint16_t(int16_t(v * 32767)));
    }
  }
  Bytes b;
  putTag(b, "RIFF");
  put32(b, 0);  // patched below
  putTag(b, "WAVE");
  putTag(b, "fmt ");
  put32(b, 16);
  put16(b, 1);
  put16(b, s.channels);
  put32(b, s.rate);
  put32(b, s.rate * blockAlign);
  put16(b, blockAlign);
  put16(b, s.bits);
  if (s.extraChunk) {
    putTag(b, "LIST");
    put32(b, 3);
    putTag(b, "abc");  // odd size, padded to even with the final zero
  }
  putTag(b, "data");
  put32(b, uint32_t(samples.size()) + s.missing);
  append(b, samples);
  uint32_t riff = uint32_t(b.size() - 8);
  for (int i = 0; i < 4; ++i) b[4 + i] = uint8_t(riff >> (8 * i));
  return b;
}

/// One Ogg page carrying `packet` (at most 255 bytes) with the given granule position.
inline void putOggPage(Bytes& b, const std::string& packet, uint64_t granule) {
  putTag(b, "OggS");
  b.push_back(0);  // version
  b.push_back(0);  // flags
  put32(b, uint32_t(granule));
  put32(b, uint32_t(granule >> 32));
  put32(b, 1);  // serial
  put32(b, 0);  // sequence
  put32(b, 0);  // checksum (not checked by the header reader)
  b.push_back(1);
  b.push_back(uint8_t(packet.size()));
  for (char c : packet) b.push_back(uint8_t(c));
}

/// An Ogg stream's header page (Vorbis identification or OpusHead) and a last page.
inline Bytes makeOgg(bool opus, uint32_t rate, uint16_t preSkip, uint64_t lastGranule) {
  std::string head;
  Bytes h;
  if (opus) {
    head = "OpusHead";
    h.push_back(1);  // version
    h.push_back(2);  // channels
    put16(h, preSkip);
    put32(h, rate);
    put16(h, 0);
    h.push_back(0);
  } else {
    head = "\x01vorbis";
    put32(h, 0);  // version
    h.push_back(2);
    put32(h, rate);
    put32(h, 0);
    put32(h, 128000);
    put32(h, 0);
    h.push_back(0xB8);
    h.push_back(1);
  }
  head.append(h.begin(), h.end());
  Bytes b;
  putOggPage(b, head, 0);
  putOggPage(b, std::string(40, 'x'), lastGranule);
  return b;
}

}  // namespace fl::testing
