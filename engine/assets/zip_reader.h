#pragma once
// Reading a whole zip archive from memory (libzip inside). Internal to engine/assets.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fl::zip {

struct Entry {
  std::string path;   ///< '/'-separated, as stored
  std::string bytes;  ///< uncompressed content
};

/// Whether a stored entry path may name an asset: relative, '/'-separated, no "." or ".."
/// segment, no backslash or NUL. Paths such as "../../x/Root.json" or "/etc/x" are not.
bool safeEntryPath(std::string_view path);

/// Every file entry (directories skipped), read through so that each CRC is checked.
/// Empty, with `error` set to a short reason, when the archive is not readable, an entry path
/// is unsafe, or the entries together unpack to more than `budget` bytes (checked against the
/// recorded sizes before reading, and again while reading).
std::optional<std::vector<Entry>> readAll(const std::vector<std::uint8_t>& archive,
                                          std::string& error, std::uint64_t budget);

}  // namespace fl::zip
