// Reading bundles: the asset list and its order, lookups by name and kind, text and bytes,
// cached node templates, sprite pivots and the manifest bundle.
#include "engine/assets/asset_bundle.h"

#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "engine/core/node_template.h"
#include "engine/core/world.h"
#include "tests/engine/assets/assets_fixture.h"

namespace fl {
namespace {

using Names = std::vector<std::string>;

// Adds nothing to AssetsTest but a suite name. The tests take the temporary folder dir, the write
// helper and the collected errors from that base.
class BundleReading : public testing::AssetsTest {};

TEST_F(BundleReading, FileAndMemoryGiveTheSameBundle) {
  auto bytes = zipOf({{"Root.json", R"({"name": "Root"})"}, {"notes.txt", "hello"}});
  write("gamerootbunle", std::string(bytes.begin(), bytes.end()));

  auto fromFile = AssetBundle::loadFromFile((dir / "gamerootbunle").string());
  auto fromMemory = AssetBundle::loadFromMemory(bytes, "downloaded");
  ASSERT_TRUE(fromFile);
  ASSERT_TRUE(fromMemory);
  // A bundle read from a file is named after the last part of its path, one read from memory after
  // the given argument. Asset names drop the extension, and Root comes before notes because
  // capitals sort ahead of small letters.
  EXPECT_EQ(fromFile->name(), "gamerootbunle");
  EXPECT_EQ(fromMemory->name(), "downloaded");
  EXPECT_EQ(fromFile->assetNames(), (Names{"Root", "notes"}));
  EXPECT_EQ(fromMemory->assetNames(), fromFile->assetNames());
  EXPECT_EQ(fromMemory->loadText("notes"), fromFile->loadText("notes"));
  EXPECT_TRUE(errors.empty());
}

TEST_F(BundleReading, AssetsAreListedInStoredPathOrder) {
  // Added out of order; stored sorted by path, so a folder's assets stay together.
  auto bundle = AssetBundle::loadFromMemory(zipOf({{"Level2.json", R"({"name": "Level2"})"},
                                                   {"b/Level10.json", R"({"name": "L10"})"},
                                                   {"Level1.json", R"({"name": "Level1"})"},
                                                   {"a/zeta.txt", "z"}}),
                                            "levels");
  ASSERT_TRUE(bundle);
  // The sort runs over full paths, not asset names: Level1.json, Level2.json, a/zeta.txt,
  // b/Level10.json. That is why zeta stands before Level10. Filtering by kind keeps this order,
  // and a kind with no assets gives an empty list.
  EXPECT_EQ(bundle->assetNames(), (Names{"Level1", "Level2", "zeta", "Level10"}));
  EXPECT_EQ(bundle->assetNames(AssetKind::Template), (Names{"Level1", "Level2", "Level10"}));
  EXPECT_EQ(bundle->assetNames(AssetKind::Sprite), Names{});
}

TEST_F(BundleReading, KindFollowsFileNameAndJsonContent) {
  auto bundle =
      AssetBundle::loadFromMemory(zipOf({{"Root.json", R"({"name": "Root", "children": []})"},
                                         {"Scene.json", R"({"nodes": []})"},
                                         {"config.json", R"({"first_show_ad_time": 30})"},
                                         {"list.json", "[1, 2]"},
                                         {"broken.json", "{\"name\": "},
                                         {"skin1.skel.json", R"({"bones": []})"},
                                         {"win_pvp.png", "PNG"},
                                         {"photo.jpg", "JPG"},
                                         {"bgmMain.ogg", "OGG"},
                                         {"Button.wav", "WAV"},
                                         {"skin.xml", "<skins/>"},
                                         {"readme.txt", "text"},
                                         {"font.ttf", "TTF"},
                                         {"archive.tar.gz", "GZ"}}),
                                  "mixed");
  ASSERT_TRUE(bundle);
  // JSON files are told apart by content: the objects with name or nodes count as templates, while
  // other valid JSON counts as text. Text that cannot be parsed counts as a template, so its error
  // appears when it is loaded as one. The .skel.json ending goes before plain .json and is dropped
  // whole, whereas archive.tar.gz loses just its last extension.
  struct Case {
    const char* name;
    AssetKind kind;
  };
  for (const Case& c : {Case{"Root", AssetKind::Template}, Case{"Scene", AssetKind::Template},
                        Case{"config", AssetKind::Text}, Case{"list", AssetKind::Text},
                        Case{"broken", AssetKind::Template}, Case{"skin1", AssetKind::Skeleton},
                        Case{"win_pvp", AssetKind::Sprite}, Case{"photo", AssetKind::Sprite},
                        Case{"bgmMain", AssetKind::AudioClip}, Case{"Button", AssetKind::AudioClip},
                        Case{"skin", AssetKind::Text}, Case{"readme", AssetKind::Text},
                        Case{"font", AssetKind::Data}, Case{"archive.tar", AssetKind::Data}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(bundle->kindOf(c.name), c.kind);
    EXPECT_TRUE(bundle->contains(c.name));
    EXPECT_TRUE(bundle->contains(c.name, c.kind));
    // Picks a kind that is sure to differ from the expected one, to show that a right name with a
    // wrong kind is not found.
    AssetKind other = c.kind == AssetKind::Text ? AssetKind::Sprite : AssetKind::Text;
    EXPECT_FALSE(bundle->contains(c.name, other));
  }
}

TEST_F(BundleReading, OneNameMayHoldSeveralKinds) {
  auto bundle = AssetBundle::loadFromMemory(
      zipOf({{"skin1.skel.json", R"({"bones": []})"}, {"skin1.png", "picture"}}), "mixed");
  ASSERT_TRUE(bundle);
  // A name is listed once per asset, so duplicates are kept. A lookup without a kind answers with
  // the first one stored, and the one behind it can be reached only by giving its kind.
  EXPECT_EQ(bundle->assetNames(), (Names{"skin1", "skin1"}));
  EXPECT_EQ(bundle->kindOf("skin1"), AssetKind::Sprite);  // "skin1.png" is stored first
  EXPECT_EQ(bundle->loadText("skin1"), "picture");
  EXPECT_EQ(bundle->loadText("skin1", AssetKind::Skeleton), R"({"bones": []})");
  EXPECT_EQ(bundle->loadText("skin1", AssetKind::Sprite), "picture");
}

TEST_F(BundleReading, TextAndBytesComeBackExactly) {
  // The length is given because the data contains zero bytes; built from the literal alone, the
  // string would stop after 8 of its 12 bytes and the test would miss cut-off data.
  std::string binary("\x89PNG\r\n\x1a\n\0\0\0\xff", 12);
  std::string chinese = "包名：声音";
  auto bundle = AssetBundle::loadFromMemory(
      zipOf({{"pic.png", binary}, {"zh.txt", chinese}, {"empty.txt", ""}}), "b");
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->loadBytes("pic"), std::vector<std::uint8_t>(binary.begin(), binary.end()));
  // loadText does not look at the kind and hands back the raw bytes, even for a picture.
  EXPECT_EQ(bundle->loadText("pic"), binary);
  EXPECT_EQ(bundle->loadText("zh"), chinese);
  // An asset that exists but is empty gives an empty string, whereas a missing one gives no value,
  // so callers must not treat the two alike.
  EXPECT_EQ(bundle->loadText("empty"), "");
}

TEST_F(BundleReading, TakenBytesLeaveTheBundleButNotItsList) {
  auto bundle = AssetBundle::loadFromMemory(
      zipOf({{"skin1.png", "picture"}, {"skin1.skel.json", R"({"bones": []})"}}), "both");
  ASSERT_TRUE(bundle);
  // Hands the bytes over to the caller and leaves an empty asset behind. A later loadText then
  // returns an empty string and not nullopt, so code that still needs the bytes has to read them
  // before they are taken.
  EXPECT_EQ(bundle->takeBytes("skin1", AssetKind::Sprite), "picture");
  EXPECT_TRUE(bundle->contains("skin1", AssetKind::Sprite)) << "still listed";
  EXPECT_EQ(bundle->loadText("skin1", AssetKind::Sprite), "") << "no second copy kept";
  EXPECT_EQ(bundle->loadText("skin1", AssetKind::Skeleton), R"({"bones": []})")
      << "the other kind of the same name keeps its bytes";
  EXPECT_EQ(bundle->takeBytes("nothing"), std::nullopt);
  // The name exists, but not with this kind, and that counts as not found just like an unknown
  // name.
  EXPECT_EQ(bundle->takeBytes("skin1", AssetKind::Text), std::nullopt);
}

TEST_F(BundleReading, FailedLookupsAreEmptyAndQuiet) {
  auto bundle = AssetBundle::loadFromMemory(zipOf({{"Root.json", R"({"name": "Root"})"},
                                                   {"sub/Level1.json", R"({"name": "L"})"},
                                                   {"bgm.ogg", "OGG"}}),
                                            "b");
  ASSERT_TRUE(bundle);
  // Each of these comes close to a real asset without matching: a name with its extension, one in
  // the wrong case, one with its folder, and the empty name. Names must match exactly, and a miss
  // is an ordinary answer that logs nothing.
  for (const char* name : {"Level2", "Root.json", "root", "sub/Level1", "", "bgm.ogg"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(bundle->contains(name));
    EXPECT_EQ(bundle->kindOf(name), std::nullopt);
    EXPECT_EQ(bundle->loadText(name), std::nullopt);
    EXPECT_EQ(bundle->loadBytes(name), std::nullopt);
    EXPECT_EQ(bundle->loadTemplate(name), nullptr);
    EXPECT_EQ(bundle->spriteMeta(name), std::nullopt);
  }
  EXPECT_EQ(bundle->loadText("bgm", AssetKind::Text), std::nullopt);
  EXPECT_EQ(bundle->loadTemplate("bgm"), nullptr);  // exists, but is no template
  // Root exists but is no sprite, so it has no sprite data, not even the defaults that a sprite
  // without a sidecar gets.
  EXPECT_EQ(bundle->spriteMeta("Root"), std::nullopt);
  EXPECT_TRUE(errors.empty());
}

TEST_F(BundleReading, AssetsInFoldersAreFoundByTheirOwnName) {
  auto bundle = AssetBundle::loadFromMemory(
      zipOf({{"levels/pvp/Level12.json", R"({"name": "Level12"})"}}), "pvplevelsbunle");
  ASSERT_TRUE(bundle);
  EXPECT_TRUE(bundle->contains("Level12", AssetKind::Template));
}

TEST_F(BundleReading, TemplatesAreParsedOnceAndInstantiate) {
  World world;
  auto bundle = AssetBundle::loadFromMemory(
      zipOf({{"Level3.json", R"({"name": "Level3", "position": [1, 2, 0],
                                 "children": [{"name": "originLev"}]})"}}),
      "pvplevelsbunle");
  ASSERT_TRUE(bundle);
  auto first = bundle->loadTemplate("Level3");
  ASSERT_TRUE(first);
  // The second call returns the same object, so the JSON is parsed once and all callers share one
  // template.
  EXPECT_EQ(bundle->loadTemplate("Level3"), first);
  EXPECT_EQ(first->name(), "Level3");
  Node* node = first->instantiate();
  ASSERT_NE(node, nullptr);
  // The instance's root gets the suffix (Clone) while its children keep their names, so code that
  // searches for a root by name has to allow for the suffix.
  EXPECT_EQ(node->name(), "Level3(Clone)");
  ASSERT_EQ(node->childCount(), 1u);
  EXPECT_EQ(node->child(0)->name(), "originLev");
}

TEST_F(BundleReading, BrokenTemplateLogsOnceAndStaysNull) {
  // The JSON breaks off after the colon. Loading the bundle does not parse templates, so the fault
  // stays unnoticed until loadTemplate is called.
  auto bundle = AssetBundle::loadFromMemory(zipOf({{"Level4.json", R"({"name": )"}}), "levels");
  ASSERT_TRUE(bundle);
  EXPECT_TRUE(errors.empty());  // the bundle itself is sound
  EXPECT_EQ(bundle->loadTemplate("Level4"), nullptr);
  EXPECT_EQ(bundle->loadTemplate("Level4"), nullptr);
  // The failure is remembered like a success: the second call returns null again without parsing
  // or logging anew. The line names the bundle and the stored path.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("levels/Level4.json"), std::string::npos) << errors[0];
}

TEST_F(BundleReading, SpritesReadTheirSidecar) {
  auto bundle = AssetBundle::loadFromMemory(
      zipOf({{"ui/btn.png", "PNG"},
             {"ui/btn.png.meta", R"({"pivot": [0, 1], "pixelsPerUnit": 50})"},
             {"other/btn2.png", "PNG"},
             {"half.png", "PNG"},
             {"half.png.meta", R"({"pixelsPerUnit": 200})"},
             {"plain.png", "PNG"}}),
      "imagebundle");
  ASSERT_TRUE(bundle);
  // Sidecars are not listed as assets. The order follows the paths half.png, other/btn2.png,
  // plain.png and ui/btn.png, which puts btn last.
  EXPECT_EQ(bundle->assetNames(), (Names{"half", "btn2", "plain", "btn"}));
  EXPECT_EQ(bundle->spriteMeta("btn"), (SpriteMeta{{0, 1}, 50}));
  // A sidecar belongs to the picture whose full file name it extends with .meta. Fields it leaves
  // out keep their defaults, here the centre pivot, and a sprite without a sidecar gets the
  // default values throughout.
  EXPECT_EQ(bundle->spriteMeta("half"), (SpriteMeta{{0.5f, 0.5f}, 200}));
  EXPECT_EQ(bundle->spriteMeta("plain"), SpriteMeta{});
  EXPECT_EQ(bundle->spriteMeta("btn2"), SpriteMeta{});
  EXPECT_TRUE(errors.empty());
}

TEST_F(BundleReading, ManifestListsBundlesInItsOwnOrder) {
  auto manifest = AssetBundle::loadFromMemory(
      zipOf({{"manifest.json", R"({"bundles": ["soundbundle", "gamerootbunle", "imagebundle"]})"}}),
      "webGl");
  ASSERT_TRUE(manifest);
  // The names keep the order of the JSON array; sorted, gamerootbunle would come first. The
  // manifest is otherwise an ordinary text asset of its bundle.
  EXPECT_EQ(manifest->manifestBundleNames(),
            (Names{"soundbundle", "gamerootbunle", "imagebundle"}));
  EXPECT_EQ(manifest->kindOf("manifest"), AssetKind::Text);
}

TEST_F(BundleReading, BundleWithoutManifestListsNothing) {
  auto bundle = AssetBundle::loadFromMemory(zipOf({{"Root.json", R"({"name": "Root"})"}}), "g");
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->manifestBundleNames(), Names{});
  // Loading a bundle without a manifest is no error. Asking it for bundle names is one: the call
  // logs a line and returns an empty list.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("g"), std::string::npos);
}

TEST_F(BundleReading, EmptyBundleLoadsWithNoAssets) {
  auto bundle = AssetBundle::loadFromMemory(zipOf({}), "empty");
  // An archive without entries gives a real bundle, so a null result stays reserved for a failed
  // load.
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->assetNames(), Names{});
  EXPECT_FALSE(bundle->contains("Root"));
  EXPECT_TRUE(errors.empty());
}

TEST_F(BundleReading, FolderEntriesAreNotAssets) {
  // Zip tools store folders as entries ending in "/"; the writer keeps what it is given.
  auto bundle =
      AssetBundle::loadFromMemory(zipOf({{"sub/", ""}, {"sub/a.txt", "a"}}), "withFolder");
  ASSERT_TRUE(bundle);
  EXPECT_EQ(bundle->assetNames(), Names{"a"});
}

// A program started in a data folder, wherever it was moved, reads its bundles from it.
class StreamingFolder : public testing::AssetsTest {};

// The first half looks the folder up through the working folder, the second through an explicit
// path. Both settings hold for the whole process, so each is put back for the tests that follow.
TEST_F(StreamingFolder, IsTheBundleFolderOfTheWorkingFolderUnlessSet) {
  std::vector<std::uint8_t> bytes = zipOf({{"a.txt", "a"}});
  write("StreamingAssets/here", std::string(bytes.begin(), bytes.end()));
  auto before = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  auto found = AssetBundle::loadFromFile(AssetBundle::streamingFolder() + "/here");
  // Restored before the check below, because a failing ASSERT leaves the test at once and would
  // strand later tests in this folder.
  std::filesystem::current_path(before);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->assetNames(), Names{"a"});

  std::string previous = AssetBundle::streamingFolder();
  AssetBundle::setStreamingFolder((dir / "StreamingAssets").string());
  // Not a fatal check, so the line that restores the previous folder runs even when this one
  // fails.
  EXPECT_TRUE(AssetBundle::loadFromFile(AssetBundle::streamingFolder() + "/here"));
  AssetBundle::setStreamingFolder(previous);
}

}  // namespace
}  // namespace fl
