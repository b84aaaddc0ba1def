// PNG decoding: the plain pictures the game ships (8-bit RGB or RGBA) decode without libpng's
// streaming reader; every one of them must give the pixels libpng gives, and every other PNG,
// or one with a fault, must still decode (or fail) exactly as libpng decodes it.
#include "engine/render/internal/plain_png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/bitmap.h"
#include "engine/render/png.h"
#include "log_capture.h"

namespace fl::test {
namespace {

// Pixels that exercise every filter: gradients, noise and flat runs, per channel.
std::vector<uint8_t> patternRgba(int w, int h, bool opaque) {
  std::vector<uint8_t> px(size_t(w) * h * 4);
  uint32_t seed = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The fixed seed gives the same noise on each run, and unsigned arithmetic wraps by
      // definition.
      seed = seed * 1103515245u + 12345u;
      uint8_t* p = &px[(size_t(y) * w + x) * 4];
      p[0] = uint8_t(x * 7 + y * 3);
      p[1] = uint8_t((seed >> 16) & 0xff);
      p[2] = uint8_t(x < w / 2 ? 200 : y * 11);
      // An RGB file stores no alpha and decodes to 255, so an opaque source can be compared with
      // the result byte for byte.
      p[3] = opaque ? 255 : uint8_t((x * 31 + y * 17) ^ (seed >> 24));
    }
  return px;
}

struct WriteTo {
  std::string bytes;
};
void writeBytes(png_structp png, png_bytep data, size_t n) {
  // libpng hands back the pointer given to png_set_write_fn; it may call this many times for one
  // file, so the bytes are appended.
  static_cast<WriteTo*>(png_get_io_ptr(png))->bytes.append(reinterpret_cast<char*>(data), n);
}
// With a null flush function libpng would use its default one, which treats the io pointer as a
// FILE*.
void noFlush(png_structp) {}

struct Written {
  int colourType;    // PNG_COLOR_TYPE_RGB or PNG_COLOR_TYPE_RGBA
  int filters;       // PNG_FILTER_* given to the writer
  size_t idatBytes;  // most bytes a chunk of image data holds
};

// A PNG of the RGBA pixels written by libpng with the given row filters; RGB drops alpha.
std::string writePng(const std::vector<uint8_t>& rgba, int w, int h, const Written& how) {
  WriteTo out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports an error by jumping back to this point. The empty string returned then is what
  // the callers' check on the bytes catches.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, writeBytes, noFlush);
  png_set_IHDR(png, info, w, h, 8, how.colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, how.filters);
  // The compressed data goes out whenever this buffer fills, so its size limits how much each IDAT
  // chunk holds.
  png_set_compression_buffer_size(png, how.idatBytes);
  png_write_info(png, info);
  // For RGB the inner loop stops after three bytes while the source still advances by four, which
  // is what skips alpha.
  int channels = how.colourType == PNG_COLOR_TYPE_RGBA ? 4 : 3;
  std::vector<uint8_t> row(size_t(w) * channels);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < channels; ++c)
        row[size_t(x) * channels + c] = rgba[(size_t(y) * w + x) * 4 + c];
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out.bytes;
}

// What libpng's own reader makes of the bytes as RGBA; empty when it does not decode them.
std::vector<uint8_t> libpngPixels(const std::string& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {};
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> px(PNG_IMAGE_SIZE(image));
  // A row stride of 0 means tightly packed rows, top row first, the layout the bitmaps' pixels are
  // compared in.
  if (!png_image_finish_read(&image, nullptr, px.data(), 0, nullptr)) {
    png_image_free(&image);
    return {};
  }
  return px;
}

TEST(PlainPng, EveryRowFilterAndBothColourTypesGiveTheWrittenPixels) {
  const struct {
    const char* name;
    int filters;
  } filters[] = {{"none", PNG_FILTER_NONE},   {"sub", PNG_FILTER_SUB},
                 {"up", PNG_FILTER_UP},       {"average", PNG_FILTER_AVG},
                 {"paeth", PNG_FILTER_PAETH}, {"mixed", PNG_ALL_FILTERS}};
  // One-pixel sizes leave filters without a left neighbour or a row above, where those neighbours
  // count as zero.
  const struct { int w, h; } sizes[] = {{1, 1}, {1, 7}, {5, 3}, {17, 9}, {64, 33}};
  for (int colourType : {PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_RGBA})
    for (const auto& f : filters)
      for (const auto& s : sizes) {
        const bool opaque = colourType == PNG_COLOR_TYPE_RGB;
        std::string what = std::string(opaque ? "RGB " : "RGBA ") + f.name + " " +
                           std::to_string(s.w) + "x" + std::to_string(s.h);
        std::vector<uint8_t> source = patternRgba(s.w, s.h, opaque);
        std::string bytes = writePng(source, s.w, s.h, {colourType, f.filters, 8192});
        ASSERT_FALSE(bytes.empty()) << what;
        auto plain = detail::decodePlainPng(bytes);
        ASSERT_TRUE(plain) << what << ": a plain PNG";
        EXPECT_EQ(plain->width(), s.w) << what;
        EXPECT_EQ(plain->height(), s.h) << what;
        EXPECT_EQ(plain->pixels(), source) << what;
        auto decoded = png::decode(bytes, what);
        ASSERT_TRUE(decoded) << what;
        EXPECT_EQ(decoded->pixels(), source) << what;
      }
}

TEST(PlainPng, ImageDataSplitOverManyChunksIsJoined) {
  std::vector<uint8_t> source = patternRgba(40, 30, false);
  // The 30 filtered rows hold 30 * (1 + 160) = 4830 bytes, much of it noise, so 64 bytes a chunk
  // forces many chunks.
  std::string bytes = writePng(source, 40, 30, {PNG_COLOR_TYPE_RGBA, PNG_ALL_FILTERS, 64});
  auto plain = detail::decodePlainPng(bytes);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->pixels(), source);
}

// Hand-made PNGs, for what libpng's writer never makes.
uint32_t crc32Of(const std::string& data) {
  uint32_t c = 0xffffffffu;
  for (unsigned char b : data) {
    c ^= b;
    // The mask is all ones when the lowest bit is set and zero otherwise, so the polynomial is
    // applied without a branch.
    for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
  }
  return c ^ 0xffffffffu;
}
std::string be32(uint32_t v) {
  std::string s;
  for (int shift = 24; shift >= 0; shift -= 8) s += char((v >> shift) & 0xff);
  return s;
}
std::string chunk(const std::string& type, const std::string& data) {
  // The length counts the data alone, while the CRC covers the type as well.
  return be32(uint32_t(data.size())) + type + data + be32(crc32Of(type + data));
}
// A zlib stream of stored (uncompressed) blocks.
std::string zlibStored(const std::string& data) {
  std::string out = "\x78\x01";
  size_t at = 0;
  // The loop runs at least once, so empty data still gets the final block a stream must have. A
  // block's length field has 16 bits, hence at most 65535 bytes each.
  do {
    size_t n = std::min<size_t>(data.size() - at, 65535);
    bool last = at + n == data.size();
    out += char(last ? 1 : 0);
    out += char(n & 0xff);
    out += char(n >> 8);
    // The length is followed by its complement, both low byte first: 20 bytes give 14 00 EB FF.
    out += char(~n & 0xff);
    out += char((~n >> 8) & 0xff);
    out.append(data, at, n);
    at += n;
  } while (at < data.size());
  // Adler-32 of the uncompressed data: a sums the bytes starting from 1, b sums the values of a,
  // and b takes the upper half.
  uint32_t a = 1, b = 0;
  for (unsigned char c : data) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  return out + be32(b << 16 | a);
}
std::string ihdr(uint32_t w, uint32_t h, int depth, int colour, int interlace = 0) {
  return chunk("IHDR",
               be32(w) + be32(h) + char(depth) + char(colour) + '\0' + '\0' + char(interlace));
}
const std::string kSignature = "\x89PNG\r\n\x1a\n";

// Filtered rows of a 3x2 RGB picture: filter byte, then the row.
std::string rgbRows(char filter0 = 0, char filter1 = 2) {
  return filter0 + std::string("\x10\x20\x30\x40\x50\x60\x70\x80\x90", 9) + filter1 +
         std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09", 9);
}
std::string rgbPng(const std::string& rows, const std::string& before = "",
                   const std::string& after = "") {
  return kSignature + ihdr(3, 2, 8, 2) + before + chunk("IDAT", zlibStored(rows)) + after +
         chunk("IEND", "");
}

TEST(PlainPng, OtherPngsAndFaultsDecodeExactlyAsLibpngDecodesThem) {
  // The rows take 2 * (1 + 9) = 20 bytes, so the short case below keeps 19 and the long one has
  // 21.
  std::string good = rgbPng(rgbRows());
  std::string badCrc = good;
  // The empty IEND chunk is the last 12 bytes and the data's CRC the 4 before it, so 14 from the
  // end is that CRC's third byte.
  badCrc[badCrc.size() - 14] ^= 0x40;  // the image data chunk's CRC
  // The split cases cut this after 7 bytes, the 2-byte zlib header and the 5-byte block header, so
  // the first chunk carries no row data.
  std::string stream = zlibStored(rgbRows());
  std::string badAdler = stream;
  // Only the checksum inside the stream is altered; chunk() computes its CRC over the altered
  // bytes, so the chunk itself stays valid.
  badAdler.back() ^= 1;
  // The lengths are given because each row starts with a zero byte, which would end a plain C
  // string at once.
  std::string gray = std::string("\0\x10\x20\x30", 4) + std::string("\0\x40\x50\x60", 4);
  struct Case {
    const char* what;
    std::string bytes;
    // False does not mean a broken file: grey, 16-bit and interlaced pictures are valid PNGs that
    // decodePlainPng leaves to libpng.
    bool plain;  // whether the quick decoder takes it
  } cases[] = {
      {"plain", good, true},
      {"background colour before the data", rgbPng(rgbRows(), chunk("bKGD", std::string(6, '\1'))),
       true},
      {"image data in two chunks",
       kSignature + ihdr(3, 2, 8, 2) + chunk("IDAT", stream.substr(0, 7)) +
           chunk("IDAT", stream.substr(7)) + chunk("IEND", ""),
       true},
      {"bytes after IEND", good + "trailing", true},
      {"a bad CRC in the image data", badCrc, false},
      {"a bad Adler-32",
       kSignature + ihdr(3, 2, 8, 2) + chunk("IDAT", badAdler) + chunk("IEND", ""), false},
      {"rows a byte short", rgbPng(rgbRows().substr(0, 19)), false},
      {"rows a byte long", rgbPng(rgbRows() + "x"), false},
      {"an unknown row filter", rgbPng(rgbRows(0, 5)), false},
      {"gamma 1.0", rgbPng(rgbRows(), chunk("gAMA", be32(100000))), false},
      {"sRGB", rgbPng(rgbRows(), chunk("sRGB", std::string(1, '\0'))), false},
      {"a transparent colour",
       rgbPng(rgbRows(), chunk("tRNS", std::string("\0\x10\0\x20\0\x30", 6))), false},
      {"a text chunk", rgbPng(rgbRows(), chunk("tEXt", std::string("Title\0x", 7))), false},
      {"background colour after the data",
       rgbPng(rgbRows(), "", chunk("bKGD", std::string(6, '\1'))), false},
      {"image data split by another chunk",
       kSignature + ihdr(3, 2, 8, 2) + chunk("IDAT", stream.substr(0, 7)) +
           chunk("tIME", std::string("\x07\xea\x0c\x1a\x01\x02\x03", 7)) +
           chunk("IDAT", stream.substr(7)) + chunk("IEND", ""),
       false},
      {"grey", kSignature + ihdr(3, 2, 8, 0) + chunk("IDAT", zlibStored(gray)) + chunk("IEND", ""),
       false},
      {"16-bit",
       kSignature + ihdr(1, 1, 16, 2) + chunk("IDAT", zlibStored(std::string(7, '\x55'))) +
           chunk("IEND", ""),
       false},
      {"interlaced",
       kSignature + ihdr(1, 1, 8, 2, 1) +
           chunk("IDAT", zlibStored(std::string("\0\x11\x22\x33", 4))) + chunk("IEND", ""),
       false},
  };
  for (const auto& c : cases) {
    // A new log for each case keeps an error from an earlier case from satisfying the check below.
    ErrorLog errors;
    EXPECT_EQ(bool(detail::decodePlainPng(c.bytes)), c.plain) << c.what;
    // The expectation comes from libpng itself, so the table need not say which faults it
    // tolerates; an empty result stands for a refusal.
    std::vector<uint8_t> expected = libpngPixels(c.bytes);
    auto decoded = png::decode(c.bytes, c.what);
    EXPECT_EQ(bool(decoded), !expected.empty()) << c.what;
    if (decoded) {
      EXPECT_EQ(decoded->pixels(), expected) << c.what;
    } else {
      EXPECT_TRUE(errors.contains("does not decode")) << c.what;
    }
  }
}

TEST(PlainPng, RowsUnfilterAgainstTheRowAbove) {
  // 3x2 RGB: the first row as stored, the second added to it ("up").
  auto plain = detail::decodePlainPng(rgbPng(rgbRows(0, 2)));
  ASSERT_TRUE(plain);
  // Each byte of the second row adds to the same channel directly above: 0x10 + 0x01 = 0x11, up to
  // 0x90 + 0x09 = 0x99. Alpha is filled in as 255.
  const std::vector<uint8_t> expected = {0x10, 0x20, 0x30, 255, 0x40, 0x50, 0x60, 255,
                                         0x70, 0x80, 0x90, 255, 0x11, 0x22, 0x33, 255,
                                         0x44, 0x55, 0x66, 255, 0x77, 0x88, 0x99, 255};
  EXPECT_EQ(plain->pixels(), expected);
}

}  // namespace
}  // namespace fl::test
