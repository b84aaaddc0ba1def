/*
 * Covers the way of a picture from PNG bytes to sprite pixels. Reading the size needs only the
 * header, so SpriteLibrary can register a sprite whose data later fails to decode; pixels are
 * decoded when bitmap() is first asked for, or together through a SpriteDecodeBatch. Decoded
 * pixels can be released and made again from their source, unless they were changed. The malformed
 * inputs are built by editing bytes of good ones, and ErrorLog captures the reason given for each
 * refusal.
 */
#include "engine/render/sprite.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/bitmap.h"
#include "engine/render/png.h"
#include "engine/render/sprite_library.h"
#include "log_capture.h"
#include "test_sprites.h"

namespace fl::test {
namespace {

TEST(Png, EncodeThenDecodeKeepsSizeAndPixels) {
  std::string bytes = halvesPng(6, 3, kRed, kBlue);
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(png::readSize(bytes, "t"), (PixelSize{6, 3}));
  auto back = png::decode(bytes, "t");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width(), 6);
  EXPECT_EQ(back->height(), 3);
  EXPECT_EQ(back->pixel(0, 2), kRed);
  EXPECT_EQ(back->pixel(5, 0), kBlue);
}

TEST(Png, EncodingKeepsTranslucentPixelsByteForByte) {
  Bitmap b(2, 1);
  // The first pixel would show premultiplying: 200 at alpha 77 is stored as 60, which comes back
  // as 199.
  b.mutablePixels() = {10, 200, 30, 77, 250, 1, 128, 255};
  auto back = png::decode(png::encode(b), "t");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->pixels(), b.pixels()) << "straight alpha, no premultiplying or gamma";
}

// The first 24 bytes of a PNG: signature, IHDR length and type, width and height, both big-endian.
// That is enough for readSize but not for decode.
std::string header(uint32_t w, uint32_t h) {
  std::string s = "\x89PNG\r\n\x1a\n";
  // The explicit length 4 keeps the zero bytes, at which a plain C string would end.
  s += std::string("\0\0\0\x0d", 4) + "IHDR";
  for (uint32_t v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xff);
  return s;
}

TEST(Png, MalformedHeadersAreRefusedWithAReason) {
  std::string good = header(4, 2);
  std::string badChunk = good;
  // Bytes 8 to 11 hold the chunk length and 12 to 15 its type, so this spoils the type and the
  // next edit turns length 13 into 12.
  badChunk[12] = 'X';
  std::string badLength = good;
  badLength[11] = 12;
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  } cases[] = {
      {"empty", "", "not a PNG"},
      {"short", good.substr(0, 20), "not a PNG"},
      {"wrong signature", "GIF89a" + good.substr(6), "not a PNG"},
      {"first chunk not IHDR", badChunk, "IHDR"},
      {"IHDR length", badLength, "IHDR"},
      {"zero width", header(0, 5), "unusable size"},
      {"zero height", header(5, 0), "unusable size"},
      {"huge", header(png::kMaxSide + 1, 4), "unusable size"},
      {"high bit", header(0x80000001u, 4), "unusable size"},
  };
  // The unedited header has to read, or the refusals below would prove nothing about the edits.
  EXPECT_EQ(png::readSize(good, "ok"), (PixelSize{4, 2}));
  for (auto& c : cases) {
    // A new log for each case, so a reason logged for an earlier one cannot satisfy this check.
    ErrorLog errors;
    EXPECT_FALSE(png::readSize(c.bytes, c.what)) << c.what;
    EXPECT_TRUE(errors.contains(c.reason)) << c.what;
  }
}

TEST(Png, AHeaderWithoutImageDataDoesNotDecode) {
  ErrorLog errors;
  EXPECT_EQ(png::decode(header(4, 2) + std::string(20, '\0'), "cut"), nullptr);
  EXPECT_TRUE(errors.contains("does not decode"));
}

// Offset of the first chunk of `type` in PNG bytes (its length field), or npos.
size_t chunkAt(const std::string& png, const char* type) {
  // Chunks start after the 8 signature bytes. Each takes 12 bytes besides its data: length, type
  // and checksum, 4 each. IHDR with 13 bytes of data thus leads from 8 to 33.
  size_t at = 8;
  while (at + 12 <= png.size()) {
    uint32_t length = 0;
    // Without the cast, bytes from 0x80 up could be sign-extended where char is signed and spoil
    // the length.
    for (int i = 0; i < 4; ++i) length = length << 8 | static_cast<unsigned char>(png[at + i]);
    if (png.compare(at + 4, 4, type) == 0) return at;
    at += 12 + length;
  }
  return std::string::npos;
}

// Overwrites the big-endian length in place. The chunk's checksum covers only type and data, so it
// needs no update.
void setLength(std::string& png, size_t at, uint32_t length) {
  for (int i = 0; i < 4; ++i) png[at + i] = static_cast<char>(length >> (24 - 8 * i));
}

TEST(Png, ChunksThatDoNotFitTheDataAreRefusedBeforeDecoding) {
  const std::string good = halvesPng(6, 3, kRed, kBlue);
  const size_t idat = chunkAt(good, "IDAT"), iend = chunkAt(good, "IEND");
  ASSERT_NE(idat, std::string::npos);
  ASSERT_NE(iend, std::string::npos);
  auto withLength = [&](uint32_t length) {
    std::string bytes = good;
    setLength(bytes, idat, length);
    return bytes;
  };
  // The true data length, as IEND directly follows the image data here. Claiming 4 more takes in
  // the checksum, so the next chunk would be looked for 4 bytes into IEND.
  uint32_t idatLength = static_cast<uint32_t>(iend - idat - 12);
  // The claim of 0xffffffff matters because adding 12 to it in 32 bits wraps to 11, which would
  // seem to fit.
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"image data one byte past the end", withLength(static_cast<uint32_t>(good.size() - idat))},
      {"image data claims 4 GB", withLength(0xffffffffu)},
      {"image data claims 2 GB", withLength(0x7fffffffu)},
      {"image data runs into IEND", withLength(idatLength + 4)},
      {"cut inside the image data", good.substr(0, idat + 20)},
      {"cut before IEND", good.substr(0, iend)},
      {"cut inside the IEND chunk", good.substr(0, iend + 6)},
  };
  for (auto& c : cases) {
    ErrorLog errors;
    EXPECT_EQ(png::decode(c.bytes, c.what), nullptr) << c.what;
    EXPECT_TRUE(errors.contains("does not decode")) << c.what;
  }
  EXPECT_TRUE(png::decode(good + "trailing bytes", "after IEND")) << "bytes after IEND are ignored";
}

TEST(Png, PicturesAbove4096PixelsASideAreRefusedByTheirHeader) {
  // The limit holds for each side, not the area: 4097x16 is a small picture and still refused.
  // 16384x16384 would take 1 GB at 4 bytes a pixel.
  for (auto [w, h] : {std::pair{16384u, 16384u}, {4097u, 16u}, {16u, 8192u}}) {
    ErrorLog errors;
    EXPECT_FALSE(png::readSize(header(w, h), "big")) << w << "x" << h;
    EXPECT_TRUE(errors.contains("unusable size")) << w << "x" << h;
  }
  EXPECT_EQ(png::readSize(header(4096, 4096), "largest"), (PixelSize{4096, 4096}));
}

class Library : public ::testing::Test {
 protected:
  SpriteLibrary library;
};

TEST_F(Library, SizeComesFromTheHeaderAndNativeSizeUsesPixelsPerUnit) {
  ASSERT_TRUE(library.addPng("box", halvesPng(200, 50, kRed, kBlue), {0.5f, 0}, 100));
  auto s = library.find("box");
  ASSERT_TRUE(s);
  EXPECT_EQ(s->pixelWidth(), 200);
  EXPECT_EQ(s->pixelHeight(), 50);
  EXPECT_EQ(s->pivot(), (Vec2{0.5f, 0}));
  // 200 / 100 = 2 and 50 / 100 = 0.5 units; the denser picture below has 32 pixels a unit, so
  // 64x32 gives 2x1.
  EXPECT_EQ(s->nativeSize(), (Vec2{2, 0.5f}));
  ASSERT_TRUE(library.addPng("dense", halvesPng(64, 32, kRed, kBlue), {0.5f, 0.5f}, 32));
  EXPECT_EQ(library.find("dense")->nativeSize(), (Vec2{2, 1}));
}

TEST_F(Library, PixelsDecodeOnFirstUse) {
  ASSERT_TRUE(library.addPng("h", halvesPng(4, 4, kRed, kBlue)));
  auto pixels = library.find("h")->bitmap();
  ASSERT_TRUE(pixels);
  EXPECT_EQ(pixels->pixel(0, 0), kRed);
  EXPECT_EQ(pixels->pixel(3, 3), kBlue);
  // Compares the pointers, not the pixels: both calls have to return the same bitmap.
  EXPECT_EQ(library.find("h")->bitmap(), pixels) << "decoded once";
}

TEST_F(Library, AddingAnExistingNameReplacesItAndMovesTheRevision) {
  ASSERT_TRUE(library.addBitmap("s", solid(2, 2, kRed)));
  uint64_t before = library.revision();
  ASSERT_TRUE(library.addBitmap("s", solid(8, 4, kBlue)));
  EXPECT_GT(library.revision(), before);
  EXPECT_EQ(library.find("s")->pixelWidth(), 8);
  EXPECT_EQ(library.names(), std::vector<std::string>{"s"});
  library.remove("s");
  EXPECT_FALSE(library.has("s"));
}

TEST_F(Library, BadRegistrationsAreRefused) {
  // Each row has one thing wrong, so the logged reason belongs to it.
  struct Case {
    const char* what;
    std::string name;
    std::string bytes;
    float ppu;
    const char* reason;
  } cases[] = {
      {"no name", "", halvesPng(2, 2, kRed, kRed), 100, "needs a name"},
      {"zero ppu", "a", halvesPng(2, 2, kRed, kRed), 0, "pixels per unit"},
      {"negative ppu", "a", halvesPng(2, 2, kRed, kRed), -5, "pixels per unit"},
      {"not png", "a", "hello, world, this is text", 100, "not a PNG"},
  };
  for (auto& c : cases) {
    ErrorLog errors;
    EXPECT_FALSE(library.addPng(c.name, c.bytes, {0.5f, 0.5f}, c.ppu)) << c.what;
    EXPECT_TRUE(errors.contains(c.reason)) << c.what;
  }
  ErrorLog errors;
  EXPECT_FALSE(library.addBitmap("empty", std::make_shared<Bitmap>(0, 3)));
  EXPECT_FALSE(library.addBitmap("null", nullptr));
  // A refused registration must not leave its name behind.
  EXPECT_TRUE(library.names().empty());
}

TEST_F(Library, ASpriteWhosePixelsAreCorruptLogsAndDrawsNothing) {
  std::string bytes = halvesPng(4, 4, kRed, kBlue);
  // Removes the whole 12-byte IEND chunk and 18 bytes before it. Registering still succeeds, as
  // the failure shows only in bitmap().
  bytes.resize(bytes.size() - 30);  // header intact, data cut
  ASSERT_TRUE(library.addPng("cut", bytes));
  ErrorLog errors;
  EXPECT_EQ(library.find("cut")->bitmap(), nullptr);
  EXPECT_EQ(library.find("cut")->pixelWidth(), 4) << "the size still reads";
  EXPECT_TRUE(errors.contains("cut"));
}

TEST_F(Library, ABatchCollectsUndecodedSpritesOnceAndDecodesThemTogether) {
  // More pictures than decoding threads, one of them corrupt, one decoded before the batch.
  std::vector<std::string> names;
  for (int i = 0; i < 20; ++i) {
    names.push_back("p" + std::to_string(i));
    // Widths from 4 to 23 and alternating left colours let each result be matched to its name, so
    // pictures swapped between threads would be noticed.
    ASSERT_TRUE(library.addPng(names.back(), halvesPng(4 + i, 4, i % 2 ? kRed : kBlue, kRed)));
  }
  std::string cut = halvesPng(4, 4, kRed, kBlue);
  cut.resize(cut.size() - 30);
  ASSERT_TRUE(library.addPng("cut", cut));
  ASSERT_TRUE(library.find("p0")->bitmap());
  ErrorLog errors;
  {
    // While the batch lives, asking for an undecoded sprite returns null and puts it in the batch
    // instead of decoding it.
    SpriteDecodeBatch batch;
    EXPECT_TRUE(library.find("p0")->bitmap()) << "already decoded: read at once";
    for (int pass = 0; pass < 2; ++pass)  // a second ask does not join twice
      for (size_t i = 1; i < names.size(); ++i)
        EXPECT_EQ(library.find(names[i])->bitmap(), nullptr);
    EXPECT_EQ(library.find("cut")->bitmap(), nullptr);
    EXPECT_TRUE(errors.lines.empty()) << "nothing decoded yet";
    // Has to come before the reads below, which then find the pixels ready; only now does the
    // corrupt picture log.
    batch.decodeAll();
    EXPECT_TRUE(batch.empty());
    for (size_t i = 1; i < names.size(); ++i) {
      auto pixels = library.find(names[i])->bitmap();
      ASSERT_TRUE(pixels) << names[i];
      EXPECT_EQ(pixels->width(), static_cast<int>(4 + i));
      EXPECT_EQ(pixels->pixel(0, 0), i % 2 ? kRed : kBlue) << names[i];
    }
    // Asking again for the corrupt one gives null without a second log line, as the count after
    // the block shows.
    EXPECT_EQ(library.find("cut")->bitmap(), nullptr);
  }
  EXPECT_EQ(errors.lines.size(), 1u) << "the corrupt one, once";
  EXPECT_TRUE(errors.contains("cut"));
}

TEST_F(Library, DecodedPixelsMayBeReleasedAndAreMadeAgainWhenRead) {
  ASSERT_TRUE(library.addPng("h", halvesPng(6, 4, kRed, kBlue)));
  auto pixels = library.find("h")->bitmap();
  ASSERT_TRUE(pixels);
  // A copy, since a reference would look at the bitmap's own storage, which is released below.
  std::vector<uint8_t> before = pixels->pixels();
  uint32_t version = pixels->version();
  pixels->releasePixels();
  EXPECT_FALSE(pixels->holdsPixels());
  EXPECT_EQ(pixels->width(), 6) << "the size stays";
  EXPECT_EQ(pixels->pixel(5, 3), kBlue) << "made again on the first read";
  EXPECT_TRUE(pixels->holdsPixels());
  EXPECT_EQ(pixels->pixels(), before);
  EXPECT_EQ(pixels->version(), version) << "the same picture: textures stay valid";
  EXPECT_EQ(library.find("h")->bitmap(), pixels);
}

TEST_F(Library, PixelsThatCannotBeMadeAgainAreKept) {
  // Pixels given in memory, and decoded pixels written to afterwards, have no file to come
  // back from.
  auto given = solid(2, 2, kRed);
  given->releasePixels();
  EXPECT_TRUE(given->holdsPixels());
  ASSERT_TRUE(library.addPng("h", halvesPng(4, 4, kRed, kBlue)));
  // The library hands out bitmaps as const; the cast lets the test write to one.
  auto decoded = std::const_pointer_cast<Bitmap>(library.find("h")->bitmap());
  ASSERT_TRUE(decoded);
  decoded->setPixel(0, 0, kBlue);
  // Marks the pixels as changed, so they no longer match what decoding would give and the release
  // must keep them.
  decoded->touch();
  decoded->releasePixels();
  EXPECT_TRUE(decoded->holdsPixels());
  EXPECT_EQ(decoded->pixel(0, 0), kBlue) << "the change is not lost";
}

}  // namespace
}  // namespace fl::test
