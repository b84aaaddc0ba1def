// Bad bundles: every way a bundle can be missing or damaged gives a null bundle and exactly
// one error line naming it, never a crash.
#include <gtest/gtest.h>

#include <functional>

#include "engine/assets/asset_bundle.h"
#include "tests/engine/assets/assets_fixture.h"

namespace fl {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Offset of the first entry's data: after the 30-byte local header, its name and extra field.
size_t firstEntryData(const Bytes& zip) {
  auto u16 = [&](size_t at) { return size_t(zip[at]) | size_t(zip[at + 1]) << 8; };
  return 30 + u16(26) + u16(28);
}
size_t firstEntryCompressedSize(const Bytes& zip) {
  return size_t(zip[18]) | size_t(zip[19]) << 8 | size_t(zip[20]) << 16 | size_t(zip[21]) << 24;
}

Bytes flipInFirstEntry(Bytes zip) {
  size_t at = firstEntryData(zip) + firstEntryCompressedSize(zip) / 2;
  zip.at(at) ^= 0x20;
  return zip;
}

class CorruptBundles : public testing::AssetsTest {
 public:
  // A picture is stored as it is, text is deflated: damage must be found in both.
  Bytes stored() {
    return zipOf({{"pic.png", std::string(4000, 'p') + "tail"}, {"z.txt", "after"}});
  }
  Bytes deflated() {
    std::string text;
    for (int i = 0; i < 500; ++i) text += "line " + std::to_string(i) + "\n";
    return zipOf({{"a.txt", text}, {"b.txt", "after"}});
  }
};

TEST_F(CorruptBundles, DamagedBytesAreRefusedWithOneLine) {
  struct Case {
    const char* what;
    std::function<Bytes(CorruptBundles&)> make;
  };
  const Case cases[] = {
      {"zero bytes", [](CorruptBundles&) { return Bytes{}; }},
      {"plain text",
       [](CorruptBundles&) {
         return Bytes{'h', 'e', 'l', 'l', 'o'};
       }},
      {"zip signature only",
       [](CorruptBundles&) {
         return Bytes{'P', 'K', 3, 4};
       }},
      {"cut to half",
       [](CorruptBundles& t) {
         Bytes z = t.stored();
         z.resize(z.size() / 2);
         return z;
       }},
      {"last byte cut",
       [](CorruptBundles& t) {
         Bytes z = t.stored();
         z.pop_back();
         return z;
       }},
      {"first 100 bytes lost",
       [](CorruptBundles& t) {
         Bytes z = t.stored();
         z.erase(z.begin(), z.begin() + 100);
         return z;
       }},
      {"flipped byte in a stored entry",
       [](CorruptBundles& t) { return flipInFirstEntry(t.stored()); }},
      {"flipped byte in a deflated entry",
       [](CorruptBundles& t) { return flipInFirstEntry(t.deflated()); }},
      {"flipped byte in the first entry's recorded CRC",
       [](CorruptBundles& t) {
         Bytes z = t.stored();
         z[14] ^= 0x01;
         return z;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    errors.clear();
    auto bundle = AssetBundle::loadFromMemory(c.make(*this), "damaged");
    EXPECT_EQ(bundle, nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("damaged"), std::string::npos) << errors[0];
  }
}

TEST_F(CorruptBundles, UndamagedFixturesLoad) {
  // The damage above is what fails, not the fixtures themselves.
  EXPECT_TRUE(AssetBundle::loadFromMemory(stored(), "stored"));
  EXPECT_TRUE(AssetBundle::loadFromMemory(deflated(), "deflated"));
  EXPECT_TRUE(errors.empty());
}

TEST_F(CorruptBundles, FlippedByteNamesTheEntry) {
  auto bundle = AssetBundle::loadFromMemory(flipInFirstEntry(stored()), "imagebundle");
  EXPECT_EQ(bundle, nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("pic.png"), std::string::npos) << errors[0];
}

TEST_F(CorruptBundles, MissingOrUnreadableFilesAreRefusedWithOneLine) {
  std::filesystem::create_directories(dir / "aFolder");
  for (auto path : {dir / "nothing-here", dir / "aFolder", dir / "no" / "such" / "dir"}) {
    SCOPED_TRACE(path.string());
    errors.clear();
    EXPECT_EQ(AssetBundle::loadFromFile(path.string()), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(path.string()), std::string::npos) << errors[0];
  }
}

TEST_F(CorruptBundles, TruncatedOrEmptyFileIsRefused) {
  Bytes z = stored();
  for (size_t keep : {z.size() * 3 / 4, size_t{0}}) {
    SCOPED_TRACE(keep);
    errors.clear();
    write("soundbundle", std::string(z.begin(), z.begin() + long(keep)));
    EXPECT_EQ(AssetBundle::loadFromFile((dir / "soundbundle").string()), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("soundbundle"), std::string::npos);
  }
}

}  // namespace
}  // namespace fl
