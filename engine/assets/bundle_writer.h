#pragma once
// Writes asset bundles: zip archives with entries sorted by path and fixed timestamps, so the
// same inputs always give the same bytes. Pictures and compressed sounds (.png, .jpg, .ogg)
// are stored as they are; everything else is deflated.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace fl {

class BundleWriter {
 public:
  /// Adds (or replaces) the entry at `path` ('/'-separated, relative).
  void add(std::string path, std::string bytes);
  bool empty() const { return entries_.empty(); }

  /// The archive's bytes; empty, with an error line, when libzip fails. A writer with no
  /// entries gives a valid empty archive.
  std::vector<std::uint8_t> toBytes() const;
  /// Writes the archive to `file` through a temporary file and a rename; a file that already
  /// holds the same bytes is left untouched (its time too). False, with an error line, on
  /// failure.
  bool writeFile(const std::string& file) const;

 private:
  std::map<std::string, std::string> entries_;  // sorted by path
};

}  // namespace fl
