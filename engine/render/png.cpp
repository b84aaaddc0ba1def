/*
 * Reads and writes PNG data held in memory. decode first checks the header and the chunk layout,
 * then tries the plain decoder, and falls back to libpng when that returns nothing. encode
 * produces the file's bytes and save writes them out, with an empty string as the sign of failure
 * between the two.
 */
#include "engine/render/png.h"

#include <png.h>

#include <cstdio>
#include <cstring>

#include "engine/core/log.h"
#include "engine/core/startup_trace.h"
#include "engine/render/bitmap.h"
#include "engine/render/internal/plain_png.h"

namespace fl::png {

namespace {
constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

uint32_t bigEndian32(const unsigned char* p) {
  // Each byte is widened before shifting, so a top byte of 0x80 or more does not shift into the
  // sign bit of an int.
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

std::string where(std::string_view source) {
  return "PNG '" + std::string(source) + "': ";
}

}  // namespace

std::optional<PixelSize> readSize(std::string_view bytes, std::string_view source) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  // 24 bytes reach just to the end of the height: signature 8, chunk length 4, type 4, width 4,
  // height 4.
  if (bytes.size() < 24 || std::memcmp(p, kSignature, 8) != 0) {
    log::error(where(source) + "not a PNG file (" + std::to_string(bytes.size()) + " bytes)");
    return std::nullopt;
  }
  if (bigEndian32(p + 8) != 13 || std::memcmp(p + 12, "IHDR", 4) != 0) {
    log::error(where(source) + "the first chunk is not a 13-byte IHDR");
    return std::nullopt;
  }
  uint32_t w = bigEndian32(p + 16), h = bigEndian32(p + 20);
  // Compared while still unsigned, so a huge value is rejected before the casts to int below.
  if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) {
    log::error(where(source) + "unusable size " + std::to_string(w) + "x" + std::to_string(h));
    return std::nullopt;
  }
  return PixelSize{static_cast<int>(w), static_cast<int>(h)};
}

namespace {
// Whether every chunk after the signature lies whole inside the bytes, ending with IEND. The
// decoder below trusts declared chunk lengths, and one that runs past the data makes it spin.
bool chunksFit(std::string_view bytes, std::string_view source) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  size_t at = sizeof kSignature;
  while (at < bytes.size()) {
    // 12 bytes is the smallest chunk: length, type and CRC with no data. This test also keeps the
    // subtraction below from wrapping.
    if (bytes.size() - at < 12) {
      log::error(where(source) + "does not decode: a chunk is cut off at byte " +
                 std::to_string(at));
      return false;
    }
    uint32_t length = bigEndian32(p + at);
    // Lengths are at most 2^31 - 1; the chunk is its length, type, data and CRC.
    if (length > 0x7fffffffu || length > bytes.size() - at - 12) {
      log::error(where(source) + "does not decode: the chunk at byte " + std::to_string(at) +
                 " declares " + std::to_string(length) + " bytes, past the end of the data");
      return false;
    }
    // Anything after IEND is ignored.
    if (std::memcmp(p + at + 4, "IEND", 4) == 0) return true;
    // From byte 8, a 13-byte IHDR leads to 8 + 12 + 13 = 33, where the next chunk starts.
    at += 12 + length;
  }
  log::error(where(source) + "does not decode: the data ends without an IEND chunk");
  return false;
}
}  // namespace

std::shared_ptr<Bitmap> decode(std::string_view bytes, std::string_view source) {
  startup_trace::Span trace("image decoding");
  // The size check comes first, so it bounds the bitmap allocated further down.
  if (!readSize(bytes, source) || !chunksFit(bytes, source)) return nullptr;
  if (auto plain = detail::decodePlainPng(bytes)) return plain;
  // libpng's simplified reader writes RGBA rows straight into the bitmap: one copy of the pixels.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    log::error(where(source) + "does not decode: " + image.message);
    png_image_free(&image);
    return nullptr;
  }
  // Set after the header is read and before the pixels are, so that libpng converts any source
  // format to four bytes a pixel.
  image.format = PNG_FORMAT_RGBA;
  auto bitmap =
      std::make_shared<Bitmap>(static_cast<int>(image.width), static_cast<int>(image.height));
  // A row stride of 0 means tightly packed rows. This call releases libpng's read state itself, so
  // the success path needs no png_image_free.
  if (!png_image_finish_read(&image, nullptr, bitmap->mutablePixels().data(), 0, nullptr)) {
    log::error(where(source) + "does not decode: " + image.message);
    png_image_free(&image);
    return nullptr;
  }
  return bitmap;
}

std::string encode(const Bitmap& bitmap) {
  std::string out;
  if (bitmap.width() == 0 || bitmap.height() == 0) {
    log::error("PNG encode: the bitmap is empty");
    return out;
  }
  // libpng's simplified writer: asked once for the size, then written into the string.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(bitmap.width());
  image.height = static_cast<png_uint_32>(bitmap.height());
  image.format = PNG_FORMAT_RGBA;
  const uint8_t* pixels = bitmap.pixels().data();
  png_alloc_size_t size = 0;
  bool ok = png_image_write_get_memory_size(image, size, 0, pixels, 0, nullptr);
  if (ok) {
    out.resize(size);
    ok = png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, nullptr);
    // `size` now holds the bytes really written. A failure empties the string, so no partial file
    // reaches the caller.
    out.resize(ok ? size : 0);
  }
  if (!ok) log::error(std::string("PNG encode: ") + image.message);
  png_image_free(&image);
  return out;
}

bool save(const Bitmap& bitmap, const std::string& path) {
  // Checked here as well as in encode so that the error line names the path.
  if (bitmap.width() == 0 || bitmap.height() == 0) {
    log::error("PNG save '" + path + "': the bitmap is empty");
    return false;
  }
  std::string bytes = encode(bitmap);
  if (bytes.empty()) return false;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  bool ok = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Buffered bytes may reach the disk only on closing, so a failed fclose counts as a failed
  // write.
  if (file && std::fclose(file) != 0) ok = false;
  if (!ok) log::error("PNG save '" + path + "': cannot write the file");
  return ok;
}

}  // namespace fl::png
