/*
 * Unpacks a zip archive held in memory into a list of paths and contents, or gives no list and a
 * reason. One pass checks each file entry's path and size, then reads it to the end; the first
 * failure drops what was collected. A single byte budget shrinks across all entries, and owning
 * pointers close the archive and entry handles on every return.
 */
#include "engine/assets/zip_reader.h"

#include <zip.h>

#include <memory>

namespace fl::zip {

namespace {

std::string describe(zip_error_t* err) {
  std::string text = zip_error_strerror(err);
  return text;
}

struct ArchiveCloser {
  // zip_discard closes the archive without trying to write changes back.
  void operator()(zip_t* z) const { zip_discard(z); }
};
struct FileCloser {
  void operator()(zip_file_t* f) const { zip_fclose(f); }
};

}  // namespace

bool safeEntryPath(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos)
    return false;
  size_t pos = 0;
  // The bound includes the end of the path, so the last segment is checked as well. Only whole
  // segments count: "a/../b" is refused, while "a..b" passes.
  while (pos <= path.size()) {
    size_t end = path.find('/', pos);
    if (end == std::string_view::npos) end = path.size();
    std::string_view seg = path.substr(pos, end - pos);
    if (seg == "." || seg == "..") return false;
    // "C:" at the start reads as a drive on some systems.
    if (pos == 0 && seg.size() == 2 && seg[1] == ':') return false;
    pos = end + 1;
  }
  return true;
}

std::optional<std::vector<Entry>> readAll(const std::vector<std::uint8_t>& archive,
                                          std::string& error, std::uint64_t budget) {
  if (archive.empty()) {
    error = "it is empty (0 bytes), not a zip archive";
    return std::nullopt;
  }
  zip_error_t err;
  zip_error_init(&err);
  // The source borrows the archive's bytes without copying or freeing them, so the vector must
  // outlive the opened archive.
  zip_source_t* src = zip_source_buffer_create(archive.data(), archive.size(), 0, &err);
  if (!src) {
    error = describe(&err);
    zip_error_fini(&err);
    return std::nullopt;
  }
  std::unique_ptr<zip_t, ArchiveCloser> za(
      zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &err));
  if (!za) {
    error = describe(&err);
    zip_error_fini(&err);
    // A successful open hands the source to the archive; after a failed one it still belongs to
    // this function.
    zip_source_free(src);
    return std::nullopt;
  }
  zip_error_fini(&err);

  std::vector<Entry> entries;
  zip_int64_t count = zip_get_num_entries(za.get(), 0);
  std::uint64_t left = budget;  // what the entries not yet read may still unpack to
  auto overBudget = [&](const std::string& path) {
    error = "entry " + path + " takes it past its budget of " + std::to_string(budget) +
            " unpacked bytes";
    return std::nullopt;
  };
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(za.get(), i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
      error = "entry " + std::to_string(i) + " is unreadable: " + describe(zip_get_error(za.get()));
      return std::nullopt;
    }
    std::string path = st.name;
    if (!path.empty() && path.back() == '/') continue;  // a folder
    if (!safeEntryPath(path)) {
      error = "entry \"" + path + "\" is not a plain relative path";
      return std::nullopt;
    }
    // Refusing on the recorded size comes before any reading and also bounds the reserve below.
    // With a budget of 100, a first entry of 60 leaves 40, so a second recorded as 50 is refused.
    if ((st.valid & ZIP_STAT_SIZE) && st.size > left) return overBudget(path);
    std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(za.get(), i, 0));
    if (!file) {
      error = "entry " + path + " cannot be opened: " + describe(zip_get_error(za.get()));
      return std::nullopt;
    }
    // The path moves into the entry here, so later messages must use entry.path.
    Entry entry{std::move(path), {}};
    if (st.valid & ZIP_STAT_SIZE) entry.bytes.reserve(st.size);
    char buf[16384];
    // Reading continues until 0 is returned because libzip compares the CRC when it reaches the
    // end of the data; a mismatch arrives as a negative count.
    for (;;) {
      zip_int64_t n = zip_fread(file.get(), buf, sizeof buf);
      if (n < 0) {
        error = "entry " + entry.path + " is corrupt: " + describe(zip_file_get_error(file.get()));
        return std::nullopt;
      }
      if (n == 0) break;
      // Counts the bytes really unpacked, which covers entries whose size is absent or recorded
      // too low.
      if (static_cast<std::uint64_t>(n) > left) return overBudget(entry.path);
      left -= static_cast<std::uint64_t>(n);
      entry.bytes.append(buf, static_cast<size_t>(n));
    }
    if ((st.valid & ZIP_STAT_SIZE) && entry.bytes.size() != st.size) {
      error = "entry " + entry.path + " is shorter than its recorded size";
      return std::nullopt;
    }
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace fl::zip
