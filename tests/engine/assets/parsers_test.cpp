// The small readers of outside text: asset file names, sprite sidecars, the bundle manifest.
#include <gtest/gtest.h>

#include "engine/assets/asset_kind.h"
#include "engine/assets/bundle_manifest.h"
#include "engine/assets/sprite_meta.h"
#include "engine/core/json_text.h"
#include "tests/engine/assets/assets_fixture.h"

namespace fl {
namespace {

TEST(AssetFileNames, NameAndKindFromPath) {
  struct Case {
    const char* path;
    const char* name;
    AssetKind kind;
    bool sidecar;
  };
  for (const Case& c : {
           // The longest known ending wins: "skin3.skel.json" is a skeleton named skin3, not a
           // template named skin3.skel. With an unknown ending just the last part goes, so
           // "v1.2.bin" gives v1.2. A name that is nothing but an ending, such as ".json", is kept
           // whole as Data, and a dot in a folder name does not count.
           Case{"Root.json", "Root", AssetKind::Template, false},
           Case{"levels/pvp/Level12.json", "Level12", AssetKind::Template, false},
           Case{"skin3.skel.json", "skin3", AssetKind::Skeleton, false},
           Case{"0.png", "0", AssetKind::Sprite, false},
           Case{"CN_gameUI_title.png", "CN_gameUI_title", AssetKind::Sprite, false},
           Case{"a/b.jpg", "b", AssetKind::Sprite, false},
           Case{"bgmMain.ogg", "bgmMain", AssetKind::AudioClip, false},
           Case{"Lose.wav", "Lose", AssetKind::AudioClip, false},
           Case{"xml/skin.xml", "skin", AssetKind::Text, false},
           Case{"notes.txt", "notes", AssetKind::Text, false},
           Case{"ui/btn.png.meta", "btn", AssetKind::Sprite, true},
           Case{"font.ttf", "font", AssetKind::Data, false},
           Case{"v1.2.bin", "v1.2", AssetKind::Data, false},
           Case{"LICENSE", "LICENSE", AssetKind::Data, false},
           Case{".json", ".json", AssetKind::Data, false},
           Case{".png.meta", ".png", AssetKind::Data, false},
           Case{"dir.d/noext", "noext", AssetKind::Data, false},
       }) {
    SCOPED_TRACE(c.path);
    AssetFile file = classifyAssetFile(c.path);
    EXPECT_EQ(file.name, c.name);
    EXPECT_EQ(file.kind, c.kind);
    EXPECT_EQ(file.sidecar, c.sidecar);
  }
}

TEST(AssetFileNames, JsonThatIsNoNodeIsData) {
  struct Case {
    const char* json;
    bool nonNode;
  };
  // A top-level "name", "nodes", "components" or "children" key makes an object a node; the same
  // words deeper down or as a value do not. Text that does not parse, even with just trailing
  // words, gives false as well, so it is still treated as a node.
  for (const Case& c :
       {Case{R"({"name": "Root"})", false}, Case{R"({"nodes": []})", false},
        Case{R"({"components": []})", false}, Case{R"({"children": []})", false},
        Case{R"({"bundles": ["a"]})", true}, Case{"[]", true}, Case{"42", true},
        Case{"\"text\"", true}, Case{"{}", true}, Case{"{\"name\": ", false}, Case{"", false},
        Case{R"({"data": {"name": 1, "children": []}})", true}, Case{R"([{"name": 1}])", true},
        Case{R"({"a": 1, "nodes": [})", false}, Case{R"({"a": 1} trailing)", false},
        Case{R"({"a": [[[1]]], "b": "name"})", true}}) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(isNonNodeJson(c.json), c.nonNode);
  }
  // Nesting past the limit parses as nothing: a node, so that loading it reports why.
  std::string deep =
      "{\"data\": " + std::string(kJsonDepthLimit, '[') + std::string(kJsonDepthLimit, ']') + "}";
  // The outer object takes one level itself: with kJsonDepthLimit - 1 arrays inside, the text is
  // exactly at the limit, while `deep` is one level past it.
  std::string shallow = "{\"data\": " + std::string(kJsonDepthLimit - 1, '[') +
                        std::string(kJsonDepthLimit - 1, ']') + "}";
  EXPECT_FALSE(isNonNodeJson(deep));
  EXPECT_TRUE(isNonNodeJson(shallow));
}

// Adds nothing to the fixture; it is there for the captured error lines and a suite name of its
// own.
class SidecarParsing : public testing::AssetsTest {};

TEST_F(SidecarParsing, GoodSidecars) {
  struct Case {
    const char* json;
    SpriteMeta meta;
  };
  // A field left out takes its default without an error: pivot 0.5, 0.5 and 100 pixels per unit.
  // Pivots outside 0 to 1 are allowed, and unknown keys such as "border" are ignored.
  for (const Case& c : {
           Case{R"({"pivot": [0.25, 0.75], "pixelsPerUnit": 64})", {{0.25f, 0.75f}, 64}},
           Case{R"({"pivot": [-1, 2]})", {{-1, 2}, 100}},
           Case{R"({"pixelsPerUnit": 0.5})", {{0.5f, 0.5f}, 0.5f}},
           Case{R"({})", {}},
           Case{R"({"border": [1, 2, 3, 4]})", {}},
       }) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(SpriteMeta::parse(c.json, "s.png.meta"), c.meta);
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(SidecarParsing, MalformedSidecarsKeepDefaultsOfBadFields) {
  struct Case {
    const char* json;
    SpriteMeta meta;
  };
  // Fields are judged one by one: a bad pivot beside a good pixelsPerUnit of 32 gives the default
  // pivot and 32. A null counts as a bad value, not as a field left out; pixelsPerUnit must be
  // above zero, and 1e999 is too large for a finite number.
  for (const Case& c : {
           Case{"", {}},
           Case{"not json", {}},
           Case{"[0.5, 0.5]", {}},
           Case{R"({"pivot": [0.1]})", {}},
           Case{R"({"pivot": [0.1, 0.2, 0.3]})", {}},
           Case{R"({"pivot": ["a", "b"]})", {}},
           Case{R"({"pivot": 0.5})", {}},
           Case{R"({"pixelsPerUnit": 0})", {}},
           Case{R"({"pixelsPerUnit": -5})", {}},
           Case{R"({"pixelsPerUnit": "100"})", {}},
           Case{R"({"pivot": [0, 0], "pixelsPerUnit": null})", {{0, 0}, 100}},
           Case{R"({"pivot": {"x": 0}, "pixelsPerUnit": 32})", {{0.5f, 0.5f}, 32}},
           Case{R"({"pivot": [1e999, 0]})", {}},
       }) {
    SCOPED_TRACE(c.json);
    errors.clear();
    EXPECT_EQ(SpriteMeta::parse(c.json, "bad.png.meta"), c.meta);
    // Each case has one fault, and a sidecar that cannot be used at all also gives one line, not
    // one for each field.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("bad.png.meta"), std::string::npos) << errors[0];
  }
}

class ManifestParsing : public testing::AssetsTest {};

TEST_F(ManifestParsing, WrittenManifestReadsBack) {
  // The names go out through toJson() and back through parse(), so writer and reader must agree on
  // format and order.
  BundleManifest manifest{{"gamerootbunle", "pvplevelsbunle", "soundbundle"}};
  auto back = BundleManifest::parse(manifest.toJson(), "m");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->bundles, manifest.bundles);
  // An empty list is a valid manifest, unlike a missing "bundles" key, which is refused below.
  auto empty = BundleManifest::parse(R"({"bundles": []})", "m");
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->bundles.empty());
  EXPECT_TRUE(errors.empty());
}

TEST_F(ManifestParsing, MalformedManifestsAreRefusedWithOneLine) {
  // One bad element, such as a number, a null or an empty name, refuses the whole manifest instead
  // of being skipped. The key is case-sensitive, so "Bundles" counts as missing.
  for (const char* json :
       {"", "not json", "[]", "{}", R"({"bundles": "a"})", R"({"bundles": ["a", 3]})",
        R"({"bundles": ["a", ""]})", R"({"bundles": [null]})", R"({"Bundles": ["a"]})"}) {
    SCOPED_TRACE(json);
    errors.clear();
    // The result is nullopt, not an empty manifest, so a caller can tell a damaged file from one
    // that lists no bundles.
    EXPECT_EQ(BundleManifest::parse(json, "webGl/manifest.json"), std::nullopt);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("webGl/manifest.json"), std::string::npos) << errors[0];
  }
}

}  // namespace
}  // namespace fl
