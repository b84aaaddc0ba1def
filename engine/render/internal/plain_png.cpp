#include "engine/render/internal/plain_png.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/bitmap.h"
#include "engine/render/png.h"

#ifdef __EMSCRIPTEN__
#include <zlib.h>
#else
#include <libdeflate.h>
#endif

namespace fl::detail {

namespace {

constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

uint32_t bigEndian32(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// The CRC of a chunk covers its type and data.
uint32_t chunkCrc(const unsigned char* typeAndData, size_t size) {
#ifdef __EMSCRIPTEN__
  return static_cast<uint32_t>(crc32(0, typeAndData, static_cast<uInt>(size)));
#else
  return libdeflate_crc32(0, typeAndData, size);
#endif
}

// Inflates a whole zlib stream into exactly `size` bytes, every input byte used.
bool inflateExactly(const unsigned char* in, size_t inSize, unsigned char* out, size_t size) {
#ifdef __EMSCRIPTEN__
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  z.next_in = const_cast<unsigned char*>(in);
  z.avail_in = static_cast<uInt>(inSize);
  z.next_out = out;
  z.avail_out = static_cast<uInt>(size);
  int rc = inflate(&z, Z_FINISH);
  bool ok = rc == Z_STREAM_END && z.avail_out == 0 && z.avail_in == 0;
  inflateEnd(&z);
  return ok;
#else
  libdeflate_decompressor* d = libdeflate_alloc_decompressor();
  if (!d) return false;
  size_t usedIn = 0, made = 0;
  libdeflate_result rc = libdeflate_zlib_decompress_ex(d, in, inSize, out, size, &usedIn, &made);
  libdeflate_free_decompressor(d);
  return rc == LIBDEFLATE_SUCCESS && made == size && usedIn == inSize;
#endif
}

// The predictor closest to left + above - upper left, without branches (the rows are long).
inline uint8_t paeth(int a, int b, int c) {
  int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
  int bc = pb <= pc ? b : c;
  return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : bc);
}

// out = in + prior, byte by byte (wrapping), sixteen at a time.
void addRows(const uint8_t* in, const uint8_t* prior, uint8_t* out, size_t size) {
  typedef uint8_t Bytes16 __attribute__((vector_size(16)));
  size_t i = 0;
  for (; i + 16 <= size; i += 16) {
    Bytes16 a, b;
    std::memcpy(&a, in + i, 16);
    std::memcpy(&b, prior + i, 16);
    a += b;
    std::memcpy(out + i, &a, 16);
  }
  for (; i < size; ++i) out[i] = static_cast<uint8_t>(in[i] + prior[i]);
}

// Undoes one row's filter from `in` into `out`, which may lie below `in` in the same buffer
// (each byte is read before any byte at or above it is written); `prior` is the row above,
// already unfiltered (zeros above the first row). False for an unknown filter.
template <size_t Bpp>
bool unfilter(uint8_t filter, const uint8_t* in, const uint8_t* prior, uint8_t* out, size_t size) {
  switch (filter) {
    case 0:
      std::memmove(out, in, size);
      return true;
    case 1:
      std::memmove(out, in, Bpp);
      for (size_t i = Bpp; i < size; ++i) out[i] = static_cast<uint8_t>(in[i] + out[i - Bpp]);
      return true;
    case 2:
      addRows(in, prior, out, size);
      return true;
    case 3:
      for (size_t i = 0; i < Bpp; ++i) out[i] = static_cast<uint8_t>(in[i] + (prior[i] >> 1));
      for (size_t i = Bpp; i < size; ++i)
        out[i] = static_cast<uint8_t>(in[i] + ((out[i - Bpp] + prior[i]) >> 1));
      return true;
    case 4:
      for (size_t i = 0; i < Bpp; ++i) out[i] = static_cast<uint8_t>(in[i] + prior[i]);
      for (size_t i = Bpp; i < size; ++i)
        out[i] = static_cast<uint8_t>(in[i] + paeth(out[i - Bpp], prior[i], prior[i - Bpp]));
      return true;
    default:
      return false;
  }
}

// Unfilters every row of the inflated data (a filter byte, then the row) into RGBA pixels in
// the same buffer: the data lies at `at`, and each pixel written lies below every byte of the
// data still to be read (RGBA data starts at the buffer's start and its rows are a byte longer
// than the pixel rows; RGB data, shorter than the pixels, ends at the buffer's end). RGBA rows
// unfilter straight into the pixels; RGB rows into a row of their own, then spread out with
// opaque alpha.
template <size_t Bpp>
bool unfilterInPlace(uint8_t* buffer, size_t at, size_t width, size_t height) {
  const size_t rowSize = width * Bpp;
  std::vector<uint8_t> rows(Bpp == 4 ? rowSize : 3 * rowSize + 1, 0);
  const uint8_t* prior = rows.data();  // zeros
  for (size_t y = 0; y < height; ++y) {
    const uint8_t* line = buffer + at + y * (rowSize + 1);
    uint8_t* out = buffer + y * width * 4;
    if constexpr (Bpp == 4) {
      // Each 16-byte step reads its input before writing below it.
      if (!unfilter<4>(line[0], line + 1, prior, out, rowSize)) return false;
      prior = out;
    } else {
      // Two rows in turn after the zero row, each with a spare byte for the 4-byte reads.
      uint8_t* row = rows.data() + rowSize * (1 + y % 2);
      if (!unfilter<3>(line[0], line + 1, prior, row, rowSize)) return false;
      static_assert(std::endian::native == std::endian::little, "alpha is the fourth byte");
      for (size_t x = 0; x < width; ++x) {
        uint32_t rgb;
        std::memcpy(&rgb, row + 3 * x, 4);
        rgb = (rgb & 0x00ffffffu) | 0xff000000u;
        std::memcpy(out + 4 * x, &rgb, 4);
      }
      prior = row;
    }
  }
  return true;
}

}  // namespace

std::shared_ptr<Bitmap> decodePlainPng(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const size_t n = bytes.size();
  if (n < 8 + 25 || std::memcmp(p, kSignature, 8) != 0) return nullptr;
  // IHDR: width, height, bit depth, colour type, compression, filter method, interlace.
  if (bigEndian32(p + 8) != 13 || std::memcmp(p + 12, "IHDR", 4) != 0) return nullptr;
  if (chunkCrc(p + 12, 17) != bigEndian32(p + 29)) return nullptr;
  const size_t width = bigEndian32(p + 16), height = bigEndian32(p + 20);
  if (width == 0 || height == 0 || width > size_t(png::kMaxSide) || height > size_t(png::kMaxSide))
    return nullptr;
  const uint8_t depth = p[24], colour = p[25];
  if (depth != 8 || (colour != 2 && colour != 6) || p[26] != 0 || p[27] != 0 || p[28] != 0)
    return nullptr;
  const size_t bpp = colour == 6 ? 4 : 3;

  // The chunks after IHDR: an optional bKGD, the IDATs one after the other, IEND.
  std::vector<std::string_view> idats;
  bool background = false, idatsEnded = false, ended = false;
  for (size_t at = 33; !ended;) {
    if (n - at < 12) return nullptr;
    const size_t length = bigEndian32(p + at);
    if (length > n - at - 12) return nullptr;
    const unsigned char* type = p + at + 4;
    if (chunkCrc(type, 4 + length) != bigEndian32(type + 4 + length)) return nullptr;
    if (std::memcmp(type, "IDAT", 4) == 0) {
      if (idatsEnded) return nullptr;
      idats.emplace_back(reinterpret_cast<const char*>(type + 4), length);
    } else {
      idatsEnded = !idats.empty();
      if (std::memcmp(type, "IEND", 4) == 0) {
        if (length != 0) return nullptr;
        ended = true;
      } else if (std::memcmp(type, "bKGD", 4) == 0) {
        if (background || !idats.empty() || length != 6) return nullptr;
        background = true;
      } else {
        return nullptr;
      }
    }
    at += 12 + length;
  }
  if (idats.empty()) return nullptr;

  std::string joined;
  std::string_view stream = idats.front();
  if (idats.size() > 1) {
    for (std::string_view part : idats) joined.append(part);
    stream = joined;
  }
  // One buffer for the inflated data and the pixels made from it.
  const size_t pixelBytes = width * height * 4, dataBytes = height * (width * bpp + 1);
  const size_t dataAt = bpp == 4 ? 0 : pixelBytes - dataBytes;
  std::vector<uint8_t> buffer;
  buffer.reserve(std::max(pixelBytes, dataBytes));
  buffer.resize(std::max(pixelBytes, dataBytes));
  if (!inflateExactly(reinterpret_cast<const unsigned char*>(stream.data()), stream.size(),
                      buffer.data() + dataAt, dataBytes))
    return nullptr;
  std::string().swap(joined);
  bool ok = bpp == 4 ? unfilterInPlace<4>(buffer.data(), dataAt, width, height)
                     : unfilterInPlace<3>(buffer.data(), dataAt, width, height);
  if (!ok) return nullptr;
  buffer.resize(pixelBytes);
  return std::make_shared<Bitmap>(static_cast<int>(width), static_cast<int>(height),
                                  std::move(buffer));
}

}  // namespace fl::detail
