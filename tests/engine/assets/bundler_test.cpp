// The bundler command end to end: source folders in, loadable bundles, manifest and resources
// out; the same inputs give the same bytes; bad input fails the build with a clear line.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/assets/asset_bundle.h"
#include "engine/core/node_template.h"
#include "tests/engine/assets/assets_fixture.h"

namespace fl {
namespace {

using Names = std::vector<std::string>;
namespace fs = std::filesystem;

// Runs the real bundler as a child process, so the tests see it through its exit code, its stderr
// and the files it leaves. Everything lives under dir, which is fresh for each test.
class Bundler : public testing::AssetsTest {
 protected:
  /// Runs the bundler with `args`; its exit code, with stderr kept in `stderrText`.
  int bundle(const std::string& args) {
    // Each run overwrites this file, so stderrText holds the last run's output alone.
    fs::path err = dir / "stderr.txt";
    // The shell splits `args` as it stands; paths put into it are not quoted and must hold no
    // spaces.
    std::string command =
        std::string("\"") + FLUSHLINE_BUNDLER + "\" " + args + " 2> \"" + err.string() + "\"";
    int status = std::system(command.c_str());
    stderrText = read(err);
    // system() gives a wait status, not an exit code. A command ended by a signal becomes -1, so
    // it cannot pass for the bundler's own failure code 1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string p(const std::string& relative) const { return (dir / relative).string(); }

  // Covers the kinds of source the tests need: templates, a sprite with its sidecar, a hidden file
  // to be left out, and plain resources.
  void writeGameContent() {
    write("content/root/Root.json", R"({"name": "Root", "children": [{"name": "UI"}]})");
    write("content/root/.gitkeep", "");
    write("generated/root/ui/win_pvp.png", "PNG-bytes");
    write("generated/root/ui/win_pvp.png.meta", R"({"pivot": [0.5, 0], "pixelsPerUnit": 50})");
    write("content/pvp/Level1.json", R"({"name": "Level1"})");
    write("content/pvp/Level2.json", R"({"name": "Level2"})");
    write("content/res/xml/skin.xml", "<skins/>");
    write("content/res/LmConfig/configs.json", R"({"a": 1})");
  }
  // The first bundle is merged from two folders, separated by a comma. No --resources-out is
  // given, so the resources go to a "resources" folder beside `out`.
  std::string gameArgs(const std::string& out) {
    return "--out " + out + " --bundle gamerootbunle=" + p("content/root") + "," +
           p("generated/root") + " --bundle pvplevelsbunle=" + p("content/pvp") +
           " --manifest webGl --resources " + p("content/res");
  }

  std::string stderrText;
};

TEST_F(Bundler, PacksFoldersIntoLoadableBundles) {
  writeGameContent();
  ASSERT_EQ(bundle(gameArgs(p("out/StreamingAssets"))), 0) << stderrText;

  auto root = AssetBundle::loadFromFile(p("out/StreamingAssets/gamerootbunle"));
  ASSERT_TRUE(root);
  EXPECT_EQ(root->assetNames(), (Names{"Root", "win_pvp"}));  // hidden files left out
  ASSERT_TRUE(root->loadTemplate("Root"));
  // The sidecar is missing from the names above because it is no asset of its own; its values come
  // back through spriteMeta().
  EXPECT_EQ(root->loadText("win_pvp", AssetKind::Sprite), "PNG-bytes");
  EXPECT_EQ(root->spriteMeta("win_pvp"), (SpriteMeta{{0.5f, 0}, 50}));

  auto pvp = AssetBundle::loadFromFile(p("out/StreamingAssets/pvplevelsbunle"));
  ASSERT_TRUE(pvp);
  // Asking for one kind filters the list; both level files count as templates.
  EXPECT_EQ(pvp->assetNames(AssetKind::Template), (Names{"Level1", "Level2"}));

  auto manifest = AssetBundle::loadFromFile(p("out/StreamingAssets/webGl"));
  ASSERT_TRUE(manifest);
  // The manifest lists the bundles but not itself.
  EXPECT_EQ(manifest->manifestBundleNames(), (Names{"gamerootbunle", "pvplevelsbunle"}));

  // With out/StreamingAssets as output folder, the resources land next to it in out/resources, as
  // loose files with their subfolders kept.
  EXPECT_EQ(read(dir / "out/resources/xml/skin.xml"), "<skins/>");
  EXPECT_EQ(read(dir / "out/resources/LmConfig/configs.json"), R"({"a": 1})");
  EXPECT_TRUE(errors.empty());
}

TEST_F(Bundler, ManifestKeepsCommandLineOrder) {
  write("a/x.txt", "x");
  // The names are deliberately not in alphabetical order, so a sorted manifest would fail. One
  // source folder may feed several bundles.
  ASSERT_EQ(bundle("--out " + p("out") + " --bundle soundbundle=" + p("a") +
                   " --bundle gamerootbunle=" + p("a") + " --bundle imagebundle=" + p("a") +
                   " --manifest webGl"),
            0)
      << stderrText;
  auto manifest = AssetBundle::loadFromFile(p("out/webGl"));
  ASSERT_TRUE(manifest);
  EXPECT_EQ(manifest->manifestBundleNames(),
            (Names{"soundbundle", "gamerootbunle", "imagebundle"}));
}

TEST_F(Bundler, SameInputsGiveTheSameBytes) {
  writeGameContent();
  // The two runs write to separate folders, so both results are there to compare.
  ASSERT_EQ(bundle(gameArgs(p("first/bundles"))), 0) << stderrText;
  // New file times on every source: timestamps must not reach the output.
  auto later = fs::file_time_type::clock::now() + std::chrono::hours(30);
  for (auto& entry : fs::recursive_directory_iterator(dir / "content"))
    if (entry.is_regular_file()) fs::last_write_time(entry.path(), later);
  ASSERT_EQ(bundle(gameArgs(p("second/bundles"))), 0) << stderrText;
  for (const char* name : {"gamerootbunle", "pvplevelsbunle", "webGl"}) {
    SCOPED_TRACE(name);
    std::string first = read(dir / "first/bundles" / name);
    // read() gives an empty string for a missing file, and two of those would compare equal. The
    // length also keeps the substr below in range. In its four bytes the date word 0x0021 means
    // year 0 (1980), month 1, day 1.
    ASSERT_GT(first.size(), 30u);
    EXPECT_EQ(first, read(dir / "second/bundles" / name));
    // The first entry's DOS time and date: 1980-01-01 00:00, whatever the clock said.
    EXPECT_EQ(first.substr(10, 4), std::string("\0\0\x21\0", 4));
  }
}

TEST_F(Bundler, UnchangedOutputsAreNotRewritten) {
  writeGameContent();
  ASSERT_EQ(bundle(gameArgs(p("out/b"))), 0) << stderrText;
  // Far enough back that a rewrite shows whatever the file system's time resolution is.
  auto old = fs::file_time_type::clock::now() - std::chrono::hours(50);
  fs::last_write_time(dir / "out/b/pvplevelsbunle", old);
  fs::last_write_time(dir / "out/resources/xml/skin.xml", old);
  fs::last_write_time(dir / "out/b/gamerootbunle", old);
  // This source feeds gamerootbunle alone, so that is the one output whose bytes may change.
  write("content/root/Root.json", R"({"name": "Root2"})");

  ASSERT_EQ(bundle(gameArgs(p("out/b"))), 0) << stderrText;
  // An equal time means the second run compared the content and left the file alone, so build
  // steps that depend on it need not run again.
  EXPECT_EQ(fs::last_write_time(dir / "out/b/pvplevelsbunle"), old);
  EXPECT_EQ(fs::last_write_time(dir / "out/resources/xml/skin.xml"), old);
  EXPECT_NE(fs::last_write_time(dir / "out/b/gamerootbunle"), old);
  auto root = AssetBundle::loadFromFile(p("out/b/gamerootbunle"));
  ASSERT_TRUE(root);
  EXPECT_EQ(root->loadTemplate("Root")->name(), "Root2");
}

TEST_F(Bundler, EmptyFolderGivesAnEmptyBundle) {
  fs::create_directories(dir / "nothing");
  // A hidden file is the folder's sole content, so nothing is left to pack.
  write("nothing/.gitkeep", "");
  ASSERT_EQ(bundle("--out " + p("out") + " --bundle empty=" + p("nothing")), 0) << stderrText;
  // A bundle without assets still loads; null is kept for refused ones.
  auto bundleRead = AssetBundle::loadFromFile(p("out/empty"));
  ASSERT_TRUE(bundleRead);
  EXPECT_EQ(bundleRead->assetNames(), Names{});
}

TEST_F(Bundler, ResourcesGoWhereAsked) {
  write("res/fonts/f.ttf", "TTF");
  // Resources can be copied without naming a bundle at all.
  ASSERT_EQ(bundle("--out " + p("out") + " --resources " + p("res") + " --resources-out " +
                   p("elsewhere")),
            0)
      << stderrText;
  EXPECT_EQ(read(dir / "elsewhere/fonts/f.ttf"), "TTF");
  // Without --resources-out the files would have gone here, beside `out`.
  EXPECT_FALSE(fs::exists(dir / "resources"));
}

TEST_F(Bundler, BadInputFailsWithAClearLine) {
  write("a/Level1.json", R"({"name": "Level1"})");
  write("b/Level1.json", R"({"name": "Other"})");
  write("c/deep/Level1.json", R"({"name": "Again"})");
  write("bad/Level9.json", R"({"name": )");
  write("badmeta/p.png", "PNG");
  write("badmeta/p.png.meta", "[1, 2]");
  write("badres/xml/broken.json", "{");
  struct Case {
    std::string args;
    std::string says;  // part of the error line
  };
  // Folders a and b clash on the same relative path; a and c have different paths but give two
  // templates the same name, which a lookup by name could not tell apart. A trailing comma counts
  // as an empty folder name, and a bundle named like the manifest would claim the same output
  // file.
  const Case cases[] = {
      {"--bundle x=" + p("missing"), "missing"},
      {"--bundle x=" + p("a") + "," + p("b"), "Level1.json"},
      {"--bundle x=" + p("a") + "," + p("c"), "two template assets named Level1"},
      {"--bundle x=" + p("bad"), "Level9.json"},
      {"--bundle x=" + p("badmeta"), "p.png.meta"},
      {"--resources " + p("badres"), "broken.json"},
      {"--bundle noequals", "NAME=DIR"},
      {"--bundle =" + p("a"), "NAME=DIR"},
      {"--bundle x=", "NAME=DIR"},
      {"--bundle x=" + p("a") + ",", "empty source folder"},
      {"--bundle a/b=" + p("a"), "bad bundle name"},
      {"--bundle ..=" + p("a"), "bad bundle name"},
      {"--bundle x=" + p("a") + " --bundle x=" + p("a"), "named twice"},
      {"--bundle webGl=" + p("a") + " --manifest webGl", "manifest"},
      {"--resources " + p("missing"), "missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    // Exactly 1, so a crash (-1) or a shell failure does not count as a clean refusal.
    EXPECT_EQ(bundle("--out " + p("out") + " " + c.args), 1);
    EXPECT_NE(stderrText.find("bundler: "), std::string::npos) << stderrText;
    EXPECT_NE(stderrText.find(c.says), std::string::npos) << stderrText;
  }
}

TEST_F(Bundler, OutputFolderIsRequired) {
  write("a/x.txt", "x");
  // Here the exact code is left open; it must just not be 0, and something must be said on stderr.
  EXPECT_NE(bundle("--bundle x=" + p("a")), 0);
  EXPECT_FALSE(stderrText.empty());
}

}  // namespace
}  // namespace fl
