// Bad bundles: every way a bundle can be missing or damaged gives a null bundle and exactly
// one error line naming it, never a crash.
#include <gtest/gtest.h>

#include <functional>

#include "engine/assets/asset_bundle.h"
#include "engine/assets/zip_reader.h"
#include "tests/engine/assets/assets_fixture.h"

namespace fl {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Offset of the first entry's data: after the 30-byte local header, its name and extra field.
size_t firstEntryData(const Bytes& zip) {
  // Zip numbers are little-endian: offsets 26 and 28 of the local header hold the name length and
  // the extra field length. A 7-byte name such as pic.png with no extra field puts the data at 30
  // + 7 + 0 = 37. The bundle must hold at least one whole local header.
  auto u16 = [&](size_t at) { return size_t(zip[at]) | size_t(zip[at + 1]) << 8; };
  return 30 + u16(26) + u16(28);
}
// Reads the 32-bit packed size at offset 18 of the local header, low byte first. This relies on
// the size being recorded there and not in a descriptor after the data.
size_t firstEntryCompressedSize(const Bytes& zip) {
  return size_t(zip[18]) | size_t(zip[19]) << 8 | size_t(zip[20]) << 16 | size_t(zip[21]) << 24;
}

// Works on its own copy and changes one bit halfway through the packed data, so headers, names and
// sizes stay valid and just the content is wrong. In the stored picture, 4004 bytes long, that is
// byte 2002: a 'p' (0x70) becomes 'P' (0x50).
Bytes flipInFirstEntry(Bytes zip) {
  size_t at = firstEntryData(zip) + firstEntryCompressedSize(zip) / 2;
  zip.at(at) ^= 0x20;
  return zip;
}

// Builds the intact archives that the tests then damage. Each call packs fresh bytes, so damage
// done for one case cannot reach the next.
class CorruptBundles : public testing::AssetsTest {
 public:
  // A picture is stored as it is, text is deflated: damage must be found in both.
  Bytes stored() {
    return zipOf({{"pic.png", std::string(4000, 'p') + "tail"}, {"z.txt", "after"}});
  }
  // 500 differing lines (4390 bytes) leave enough packed data for the middle byte to lie inside
  // the deflate stream.
  Bytes deflated() {
    std::string text;
    for (int i = 0; i < 500; ++i) text += "line " + std::to_string(i) + "\n";
    return zipOf({{"a.txt", text}, {"b.txt", "after"}});
  }
};

TEST_F(CorruptBundles, DamagedBytesAreRefusedWithOneLine) {
  struct Case {
    const char* what;
    // The fixture comes in as a parameter, so the table's lambdas need no capture to reach
    // stored() and deflated().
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
         // Just the signature that starts a local header, with no header behind it.
         return Bytes{'P', 'K', 3, 4};
       }},
      {"cut to half",
       [](CorruptBundles& t) {
         Bytes z = t.stored();
         // A zip's central directory and end record come last, so this cut loses both.
         z.resize(z.size() / 2);
         return z;
       }},
      {"last byte cut",
       [](CorruptBundles& t) {
         Bytes z = t.stored();
         // The end record closes the archive; one byte less leaves it incomplete while the entries
         // before it are whole.
         z.pop_back();
         return z;
       }},
      {"first 100 bytes lost",
       [](CorruptBundles& t) {
         Bytes z = t.stored();
         // Takes away the first local header and the start of its data. The end record survives,
         // but the offsets recorded in the archive now point 100 bytes too far.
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
         // Offset 14 is the low byte of the CRC in the local header. The data and the central
         // directory's copy of the CRC stay intact, so the two records disagree.
         z[14] ^= 0x01;
         return z;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Lines from earlier cases must go, or the count of one below would fail from the second case
    // on.
    errors.clear();
    auto bundle = AssetBundle::loadFromMemory(c.make(*this), "damaged");
    EXPECT_EQ(bundle, nullptr);
    // An ASSERT, since errors[0] is read next and must exist.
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
  // Three ways to fail: a name that does not exist, a folder where a file is expected, and a path
  // whose parent folders are missing too.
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
  // Three quarters ends inside the stored picture's data; zero leaves a file that exists but is
  // empty, which is not the same case as a missing one.
  for (size_t keep : {z.size() * 3 / 4, size_t{0}}) {
    SCOPED_TRACE(keep);
    errors.clear();
    write("soundbundle", std::string(z.begin(), z.begin() + long(keep)));
    EXPECT_EQ(AssetBundle::loadFromFile((dir / "soundbundle").string()), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("soundbundle"), std::string::npos);
  }
}

// Sets the recorded unpacked size of every entry, in the local and the central headers alike.
Bytes claimSize(Bytes zip, uint32_t size) {
  auto put32 = [&](size_t at) {
    // Low byte first: 0xfffffff0 is written as f0 ff ff ff.
    for (int i = 0; i < 4; ++i) zip.at(at + i) = static_cast<uint8_t>(size >> (8 * i));
  };
  // Finds headers by their four signature bytes wherever they stand instead of walking the
  // archive, so the packed data must not contain those bytes itself.
  for (size_t at = 0; at + 4 <= zip.size(); ++at) {
    if (zip[at] != 'P' || zip[at + 1] != 'K') continue;
    if (zip[at + 2] == 3 && zip[at + 3] == 4) put32(at + 22);  // local header
    // The field sits two bytes later here than in the local header, because a central record
    // starts with an extra two-byte version field.
    if (zip[at + 2] == 1 && zip[at + 3] == 2) put32(at + 24);  // central directory
  }
  return zip;
}

TEST_F(CorruptBundles, EntryNamesOutsideTheBundleAreRefused) {
  for (const char* name : {"../../x/Root.json", "/etc/Root.json", "a/../../Root.json",
                           "a/./Root.json", "..\\Root.json", "C:/Root.json", "a//../Root.json"}) {
    SCOPED_TRACE(name);
    errors.clear();
    auto bundle = AssetBundle::loadFromMemory(zipOf({{name, R"({"name": "Evil"})"}}), "gameroot");
    EXPECT_EQ(bundle, nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("not a plain relative path"), std::string::npos) << errors[0];
  }
  // The rule looks at whole path segments: "..b" and "c..d.json" contain two dots, but neither
  // segment is "..".
  errors.clear();
  EXPECT_TRUE(AssetBundle::loadFromMemory(zipOf({{"a/..b/c..d.json", "{}"}}), "dots"))
      << "dots inside a name are fine";
  EXPECT_TRUE(errors.empty());
}

TEST_F(CorruptBundles, AnEntryClaimingMoreThanTheBudgetIsRefusedBeforeReading) {
  // One claim near the top of 32 bits and one a single byte over the limit. The entries really
  // unpack to 4390 and 5 bytes, so nothing but the recorded size can cause the refusal.
  for (uint32_t claim : {0xfffffff0u, uint32_t(AssetBundle::kMaxUnpackedBytes + 1)}) {
    SCOPED_TRACE(claim);
    errors.clear();
    auto bundle = AssetBundle::loadFromMemory(claimSize(deflated(), claim), "bomb");
    EXPECT_EQ(bundle, nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("budget"), std::string::npos) << errors[0];
  }
}

TEST_F(CorruptBundles, EntriesTogetherBeyondTheBudgetAreRefusedWhileReading) {
  std::string text(3000, 'a');  // deflates to a few bytes, like a zip bomb
  Bytes zip = zipOf({{"one.txt", text}, {"two.txt", text}});
  std::string why;
  // The budget is inclusive and shared by the entries: 3000 + 3000 just fits in 6000. With 5999,
  // one.txt leaves 2999 and two.txt fails; with 2999, one.txt already fails. The entry named in
  // the message shows where reading stopped.
  EXPECT_TRUE(zip::readAll(zip, why, 6000)) << why;
  EXPECT_FALSE(zip::readAll(zip, why, 5999));
  EXPECT_NE(why.find("two.txt"), std::string::npos) << why;
  EXPECT_FALSE(zip::readAll(zip, why, 2999));
  EXPECT_NE(why.find("one.txt"), std::string::npos) << why;
  // Sizes recorded smaller than the data: the reading itself stops at the budget.
  EXPECT_FALSE(zip::readAll(claimSize(zip, 10), why, 100));
  // The two claims add up to 20, well under 100, so a check of recorded sizes alone would let this
  // through; the 3000 real bytes must be counted as they unpack.
  EXPECT_NE(why.find("budget"), std::string::npos) << why;
}

TEST(EntryPaths, OnlyPlainRelativePathsAreSafe) {
  const std::pair<const char*, bool> cases[] = {
      {"Root.json", true},   {"levels/Level1.json", true},
      {"a..b/c", true},      {"", false},
      {"/Root.json", false}, {"../Root.json", false},
      {"a/..", false},       {"./a", false},
      {"a\\b", false},       {"D:", false},
      {"D:/x", false},       {"a/b/../../..", false},
  };
  // A ".." segment is refused even where the path would stay inside, as in "a/..", and a drive
  // prefix even without a slash, as in "D:".
  for (auto [path, safe] : cases) EXPECT_EQ(zip::safeEntryPath(path), safe) << path;
}

}  // namespace
}  // namespace fl
