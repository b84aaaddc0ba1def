/*
 * Builds the whole WAV file in memory, then writes it in one call. encodeWav() appends header
 * fields and samples through put16() and put32(), whose shifts give little-endian bytes on any
 * machine; writeWav() adds file handling and error text.
 */
#include "tools/synth/wav.h"

#include <fstream>

namespace synth {

namespace {

void put32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

void put16(std::string& out, uint16_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

}  // namespace

std::string encodeWav(const std::vector<int16_t>& samples, int sampleRate) {
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // The RIFF size leaves out its own 8 leading bytes, so 44 - 8 = 36 header bytes count.
  put32(out, 36 + dataBytes);
  out += "WAVE";
  out += "fmt ";
  put32(out, 16);  // size of the format chunk
  put16(out, 1);   // PCM
  put16(out, 1);   // mono
  put32(out, static_cast<uint32_t>(sampleRate));
  put32(out, static_cast<uint32_t>(sampleRate) * 2);  // bytes a second
  put16(out, 2);                                      // bytes a frame
  put16(out, 16);                                     // bits a sample
  out += "data";
  put32(out, dataBytes);
  for (int16_t s : samples) put16(out, static_cast<uint16_t>(s));
  return out;
}

bool writeWav(const std::string& path, const std::vector<int16_t>& samples, int sampleRate,
              std::string& error) {
  // Binary mode stops Windows from expanding sample bytes that look like newlines.
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) {
    error = "cannot open " + path + " for writing";
    return false;
  }
  std::string bytes = encodeWav(samples, sampleRate);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes buffered bytes, so the check below also catches a late failure such as a full
  // disk.
  file.close();
  if (!file) {
    error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace synth
