/*
 * Finds a clip's format and length from its bytes without decoding the sound. readClipInfo picks a
 * reader by the leading tags: readWav walks the chunks forward to the data, while readOgg
 * identifies the codec in the first packet and then searches backwards for the final sample count.
 * Broken data ends a reader early with problem set and length 0.
 */
#include "engine/audio/clip_info.h"

#include <cstring>
#include <string_view>

namespace fl {

namespace {

using Bytes = std::span<const std::uint8_t>;

// Little-endian whatever the host: bytes 44 AC 00 00 give 44100. The le readers check no bounds,
// so callers must.
uint32_t le32(Bytes b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
         uint32_t(b[at + 3]) << 24;
}
uint16_t le16(Bytes b, size_t at) {
  return uint16_t(b[at] | b[at + 1] << 8);
}
uint64_t le64(Bytes b, size_t at) {
  return uint64_t(le32(b, at)) | uint64_t(le32(b, at + 4)) << 32;
}
bool tagAt(Bytes b, size_t at, std::string_view tag) {
  return at + tag.size() <= b.size() && std::memcmp(b.data() + at, tag.data(), tag.size()) == 0;
}

ClipInfo readWav(Bytes b) {
  ClipInfo info{AudioFormat::Wav, 0, {}};
  uint32_t byteRate = 0;
  bool haveFormat = false;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    uint32_t size = le32(b, at + 4);
    size_t body = at + 8;
    // Cannot wrap, as the loop condition has shown that the 8-byte chunk header is present.
    size_t available = b.size() - body;
    if (tagAt(b, at, "fmt ")) {
      if (size < 16 || available < 16) {
        info.problem = "format chunk too short";
        return info;
      }
      byteRate = le32(b, body + 8);
      haveFormat = true;
    } else if (tagAt(b, at, "data")) {
      if (!haveFormat) {
        info.problem = "data before the format chunk";
        return info;
      }
      if (byteRate == 0) {
        info.problem = "byte rate is 0";
        return info;
      }
      // With 88200 bytes present of a declared 176400, at 88200 bytes a second, the length is 1 s.
      uint64_t present = size < available ? size : available;
      info.length = double(present) / byteRate;
      return info;
    }
    if (size > available) break;
    // Chunks are padded to an even size: a 5-byte body takes 6.
    at = body + size + (size & 1);
  }
  info.problem = haveFormat ? "no data chunk" : "no format chunk";
  return info;
}

// An Ogg page: "OggS", version, flags, granule (8 bytes at 6), serial, sequence, checksum,
// segment count at 26, then the segment table; the first packet follows it.
ClipInfo readOgg(Bytes b) {
  ClipInfo info{AudioFormat::Unknown, 0, {}};
  if (b.size() < 27) {
    info.problem = "first page cut short";
    return info;
  }
  size_t packet = 27 + size_t(b[26]);
  double rate = 0;
  uint64_t skip = 0;
  if (tagAt(b, packet, "\x01vorbis") && packet + 16 <= b.size()) {
    info.format = AudioFormat::OggVorbis;
    rate = le32(b, packet + 12);
  } else if (tagAt(b, packet, "OpusHead") && packet + 12 <= b.size()) {
    info.format = AudioFormat::OggOpus;
    rate = 48000;  // Opus granules always count 48 kHz samples
    skip = le16(b, packet + 10);
  } else {
    info.problem = "not a Vorbis or Opus stream";
    return info;
  }
  if (rate <= 0) {
    info.problem = "sample rate is 0";
    return info;
  }
  // The last page that ends a packet carries the total sample count.
  for (size_t at = b.size() - 27 + 1; at-- > 0;) {
    // The scan starts 27 bytes before the end, so a whole page header fits and the granule read
    // stays inside.
    if (!tagAt(b, at, "OggS")) continue;
    uint64_t granule = le64(b, at + 6);
    // All ones marks a page on which no packet ends.
    if (granule == ~uint64_t(0)) continue;
    // For Opus, granule 96312 with skip 312 gives 96000 / 48000 = 2 s; the comparison keeps the
    // unsigned subtraction from wrapping.
    info.length = granule > skip ? double(granule - skip) / rate : 0;
    return info;
  }
  info.problem = "no page with a sample count";
  return info;
}

}  // namespace

ClipInfo readClipInfo(Bytes bytes) {
  if (tagAt(bytes, 0, "RIFF") && tagAt(bytes, 8, "WAVE")) return readWav(bytes);
  if (tagAt(bytes, 0, "OggS")) return readOgg(bytes);
  return {};
}

}  // namespace fl
