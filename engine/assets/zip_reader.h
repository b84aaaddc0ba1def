#pragma once
// Reading a whole zip archive from memory (libzip inside). Internal to engine/assets.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fl::zip {

struct Entry {
  std::string path;   ///< '/'-separated, as stored
  std::string bytes;  ///< uncompressed content
};

/// Every file entry (directories skipped), read through so that each CRC is checked.
/// Empty, with `error` set to a short reason, when the archive is not readable.
std::optional<std::vector<Entry>> readAll(const std::vector<std::uint8_t>& archive,
                                          std::string& error);

}  // namespace fl::zip
