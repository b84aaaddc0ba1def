/*
 * Packs path and content pairs into a zip archive in memory, then puts it on disk only when the
 * content differs from what is there. The map supplies entries in path order, and fixed dates and
 * file modes keep the output repeatable. Writing a file starts with building the bytes, where an
 * empty vector means failure; that is unambiguous because even an archive without entries has 22
 * bytes.
 */
#include "engine/assets/bundle_writer.h"

#include <zip.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/core/log.h"

namespace fl {

namespace {

// DOS dates pack years since 1980 from bit 9, the month from bit 5 and the day in the low bits, so
// this is 0 + 32 + 1 = 33.
constexpr zip_uint16_t kDosDate = (0 << 9) | (1 << 5) | 1;  // 1980-01-01, the zip epoch
constexpr zip_uint16_t kDosTime = 0;
// Octal mode of a regular file with rw-r--r-- permissions. Zip keeps it in the upper 16 bits of
// the external attributes, hence the shift where it is used.
constexpr zip_uint32_t kUnixFileMode = 0100644;

bool storedAsIs(const std::string& path) {
  for (const char* ext : {".png", ".jpg", ".ogg"}) {
    std::string_view e(ext);
    if (path.size() >= e.size() && path.compare(path.size() - e.size(), e.size(), e) == 0)
      return true;
  }
  return false;
}

// The end-of-central-directory record alone: a zip archive with no entries.
std::vector<std::uint8_t> emptyArchive() {
  // The record is 22 bytes: a four-byte signature, then counts, sizes and offsets that are all
  // zero when there are no entries.
  std::vector<std::uint8_t> bytes(22, 0);
  bytes[0] = 'P';
  bytes[1] = 'K';
  bytes[2] = 5;
  bytes[3] = 6;
  return bytes;
}

std::vector<std::uint8_t> fail(const std::string& why) {
  log::error("Bundle writer: " + why);
  return {};
}

}  // namespace

void BundleWriter::add(std::string path, std::string bytes) {
  entries_[std::move(path)] = std::move(bytes);
}

std::vector<std::uint8_t> BundleWriter::toBytes() const {
  // libzip does not write an archive that has no entries, so this case is answered without it.
  if (entries_.empty()) return emptyArchive();

  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &err);
  if (!out) {
    zip_error_fini(&err);
    return fail("cannot create a memory buffer");
  }
  zip_t* za = zip_open_from_source(out, ZIP_TRUNCATE, &err);
  if (!za) {
    std::string why = zip_error_strerror(&err);
    zip_error_fini(&err);
    zip_source_free(out);
    return fail("cannot start an archive: " + why);
  }
  zip_error_fini(&err);
  zip_source_keep(out);  // the archive releases its hold on close; the bytes are read after

  for (const auto& [path, bytes] : entries_) {
    // The final 0 means libzip neither copies nor frees the bytes. It reads them during zip_close,
    // so the strings in entries_ must stay unchanged until then.
    zip_source_t* src = zip_source_buffer(za, bytes.data(), bytes.size(), 0);
    zip_int64_t idx = src ? zip_file_add(za, path.c_str(), src, ZIP_FL_OVERWRITE) : -1;
    if (idx < 0) {
      // The archive takes over the source only when zip_file_add succeeds; after a failure it must
      // be freed here.
      if (src) zip_source_free(src);
      // The error text belongs to the archive, so it is copied before zip_discard destroys it.
      std::string why = zip_strerror(za);
      zip_discard(za);
      zip_source_free(out);
      return fail("cannot add " + path + ": " + why);
    }
    auto i = static_cast<zip_uint64_t>(idx);
    zip_set_file_compression(za, i, storedAsIs(path) ? ZIP_CM_STORE : ZIP_CM_DEFLATE,
                             storedAsIs(path) ? 0 : 9);
    zip_file_set_dostime(za, i, kDosTime, kDosDate, 0);
    zip_file_set_external_attributes(za, i, 0, ZIP_OPSYS_UNIX, kUnixFileMode << 16);
  }
  // Compression and output happen in this call. When it fails the archive is still open, so it has
  // to be discarded before the kept source is released.
  if (zip_close(za) != 0) {
    std::string why = zip_strerror(za);
    zip_discard(za);
    zip_source_free(out);
    return fail("cannot finish the archive: " + why);
  }

  std::vector<std::uint8_t> bytes;
  if (zip_source_open(out) == 0) {
    zip_source_seek(out, 0, SEEK_END);
    zip_int64_t size = zip_source_tell(out);
    zip_source_seek(out, 0, SEEK_SET);
    if (size > 0) {
      bytes.resize(static_cast<size_t>(size));
      if (zip_source_read(out, bytes.data(), bytes.size()) != size) bytes.clear();
    }
    zip_source_close(out);
  }
  zip_source_free(out);
  if (bytes.empty()) return fail("cannot read the finished archive back");
  return bytes;
}

bool BundleWriter::writeFile(const std::string& file) const {
  namespace fs = std::filesystem;
  auto bytes = toBytes();
  if (bytes.empty()) return false;

  std::error_code ec;
  // Comparing sizes first avoids reading the old file when it cannot match.
  if (fs::is_regular_file(file, ec) && fs::file_size(file, ec) == bytes.size()) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> old((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    if (old == bytes) return true;
  }
  fs::path target(file);
  // An error from creating the folders is not checked here; it shows up when the temporary file
  // cannot be opened.
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  std::string tmp = file + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Flushing brings out errors of buffered writes, and a failed open is caught here too. The
    // enclosing block then closes the stream before the rename.
    if (!out.flush()) {
      log::error("Bundle writer: cannot write " + tmp);
      return false;
    }
  }
  fs::rename(tmp, file, ec);
  if (ec) {
    log::error("Bundle writer: cannot move " + tmp + " to " + file + ": " + ec.message());
    fs::remove(tmp, ec);
    return false;
  }
  return true;
}

}  // namespace fl
