// flushline_bundles() in a small CMake project: the build packs the bundles, and editing,
// adding or removing a source re-packs them on the next build.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/assets/asset_bundle.h"
#include "tests/engine/assets/assets_fixture.h"

namespace fl {
namespace {

using Names = std::vector<std::string>;

// Drives a real CMake project in dir/project, built into dir/build, and looks at the bundles it
// leaves.
class BundlesInCMake : public testing::AssetsTest {
 protected:
  // Both output streams go to a log that each run overwrites. On failure the log is read into the
  // test's message before the result goes back to the caller.
  bool cmake(const std::string& args) {
    std::string command = std::string("\"") + FLUSHLINE_CMAKE + "\" " + args + " > \"" +
                          (dir / "cmake.log").string() + "\" 2>&1";
    bool ok = std::system(command.c_str()) == 0;
    if (!ok) ADD_FAILURE() << read(dir / "cmake.log");
    return ok;
  }
  bool build() { return cmake("--build \"" + (dir / "build").string() + "\""); }
  // Loads from disk on each call, so the result reflects the latest build.
  std::shared_ptr<AssetBundle> packed(const std::string& name) {
    return AssetBundle::loadFromFile((dir / "build/StreamingAssets" / name).string());
  }
};

TEST_F(BundlesInCMake, BuildPacksAndRepacksOnChange) {
  write("project/content/root/Root.json", R"({"name": "Root"})");
  write("project/content/sound/Button.wav", "WAV");
  write("project/content/res/xml/skin.xml", "<skins/>");
  // The project declares no languages, so it needs no compiler, and it imports the bundler already
  // built. The FLUSHLINE_ macros are pasted in as paths here, while ${CMAKE_BINARY_DIR} is left
  // for CMake to expand.
  write("project/CMakeLists.txt", std::string(R"(cmake_minimum_required(VERSION 3.20)
project(Packing NONE)
add_executable(bundler IMPORTED)
set_target_properties(bundler PROPERTIES IMPORTED_LOCATION ")") +
                                      FLUSHLINE_BUNDLER + R"(")
include(")" FLUSHLINE_SOURCE_DIR R"(/tools/bundler/Bundles.cmake")
flushline_bundles(TARGET bundles OUT ${CMAKE_BINARY_DIR}/StreamingAssets
  BUNDLES "gamerootbunle=content/root" "soundbundle=content/sound"
  MANIFEST webGl RESOURCES content/res)
)");
  // Configured by hand just once; after this the tests call build() alone, so the build itself has
  // to notice changed sources.
  ASSERT_TRUE(
      cmake("-S \"" + (dir / "project").string() + "\" -B \"" + (dir / "build").string() + "\""));
  ASSERT_TRUE(build());
  auto manifest = packed("webGl");
  ASSERT_TRUE(manifest);
  EXPECT_EQ(manifest->manifestBundleNames(), (Names{"gamerootbunle", "soundbundle"}));
  ASSERT_TRUE(packed("soundbundle"));
  EXPECT_EQ(packed("soundbundle")->assetNames(AssetKind::AudioClip), Names{"Button"});
  EXPECT_EQ(read(dir / "build/resources/xml/skin.xml"), "<skins/>");

  write("project/content/root/Root.json", R"({"name": "Root", "tag": "edited"})");
  write("project/content/root/Extra.txt", "new");
  ASSERT_TRUE(build());
  ASSERT_TRUE(packed("gamerootbunle"));
  EXPECT_EQ(packed("gamerootbunle")->assetNames(), (Names{"Extra", "Root"}));
  EXPECT_EQ(packed("gamerootbunle")->loadText("Root"), R"({"name": "Root", "tag": "edited"})");

  // A removed file leaves no newer source behind, so comparing file times alone would miss this
  // change.
  std::filesystem::remove(dir / "project/content/root/Extra.txt");
  ASSERT_TRUE(build());
  ASSERT_TRUE(packed("gamerootbunle"));
  EXPECT_EQ(packed("gamerootbunle")->assetNames(), Names{"Root"});
}

}  // namespace
}  // namespace fl
