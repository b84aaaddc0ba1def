// Built-in resources: found by path without extension under the resources folder, templates
// cached, unsafe paths refused.
#include "engine/assets/resources.h"

#include <gtest/gtest.h>

#include "engine/core/node_template.h"
#include "tests/engine/assets/assets_fixture.h"

namespace fl {
namespace {

// Each test gets a small resources tree on disk, with Resources pointed at it. The root is static
// state shared by the whole program, so the fixture saves it and puts it back.
class BuiltInResources : public testing::AssetsTest {
 protected:
  void SetUp() override {
    AssetsTest::SetUp();
    previousRoot = Resources::root();
    write("res/xml/skin.xml", "<skins/>");
    write("res/LmConfig/configs.json", R"({"show_log_to_console": true})");
    write("res/Prefabs/Levels/pvp/Level1.json", R"({"name": "Level1"})");
    // Cut-off JSON: readable as text but not parseable as a template.
    write("res/Prefabs/Broken.json", R"({"name": )");
    write("res/fonts/main.ttf", "TTF");
    // Two files share one path without extension and differ in text, so the result shows which
    // extension won.
    write("res/both/readme.txt", "from txt");
    write("res/both/readme.xml", "<from-xml/>");
    // Both names start with "data.", so a lookup of "other/data" has two candidates and must
    // settle on the .csv.
    write("res/other/data.csv", "a,b");
    write("res/other/data.csv.bak", "old");
    write("res/exact/name.with.dots", "dots");
    Resources::setRoot((dir / "res").string());
  }
  void TearDown() override {
    Resources::setRoot(previousRoot);
    AssetsTest::TearDown();
  }
  std::string previousRoot;
};

TEST_F(BuiltInResources, TextIsFoundByPathWithoutExtension) {
  struct Case {
    const char* path;
    const char* text;
  };
  for (const Case& c :
       {Case{"xml/skin", "<skins/>"}, Case{"LmConfig/configs", R"({"show_log_to_console": true})"},
        Case{"both/readme", "from txt"},   // .txt before .xml
        Case{"other/data", "a,b"},         // any other extension, by name
        Case{"xml/skin.xml", "<skins/>"},  // as named
        Case{"exact/name.with.dots", "dots"}}) {
    SCOPED_TRACE(c.path);
    EXPECT_TRUE(Resources::exists(c.path));
    EXPECT_EQ(Resources::loadText(c.path), c.text);
  }
  // None of the six lookups may log an error, even where more than one extension could match.
  EXPECT_TRUE(errors.empty());
}

TEST_F(BuiltInResources, MissingPathsAreEmptyAndQuiet) {
  // Near misses: "xml" is a folder, "fonts/mai" is only the start of a file name, and
  // "LmConfig/configs.xml" names an extension that does not exist and must not fall back to
  // configs.json.
  for (const char* path : {"xml/skins", "xml", "nothing/at/all", "LmConfig/configs.xml",
                           "Prefabs/Levels/pvp/Level2", "fonts/mai"}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(Resources::exists(path));
    EXPECT_EQ(Resources::loadText(path), std::nullopt);
    EXPECT_EQ(Resources::loadTemplate(path), nullptr);
    EXPECT_EQ(Resources::filePath(path), std::nullopt);
  }
  // A missing resource is an ordinary answer, unlike a refused path, so nothing is logged.
  EXPECT_TRUE(errors.empty());
}

TEST_F(BuiltInResources, UnsafePathsAreRefusedWithOneLine) {
  write("outside.txt", "outside");  // beside the resources folder: what ".." would reach
  // Some of these, such as "xml//skin" and "./xml/skin", would reach an existing file on an
  // ordinary file system. They must fail because of their form, not because nothing is there.
  for (const char* path : {"../outside", "xml/../../outside", "..", "/etc/passwd", "", "xml/",
                           "xml//skin", "./xml/skin", "xml\\skin"}) {
    SCOPED_TRACE(path);
    // Each path goes through all three entry points. Clearing the errors before each call ties the
    // single line to that call.
    for (int call = 0; call < 3; ++call) {
      errors.clear();
      bool found = call == 0   ? Resources::loadText(path).has_value()
                   : call == 1 ? Resources::filePath(path).has_value()
                               : Resources::loadTemplate(path) != nullptr;
      EXPECT_FALSE(found);
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].find("refused"), std::string::npos) << errors[0];
    }
  }
}

TEST_F(BuiltInResources, FilePathsLeadToTheFile) {
  EXPECT_EQ(Resources::filePath("fonts/main"), (dir / "res/fonts/main.ttf").string());
  EXPECT_EQ(Resources::filePath("fonts/main.ttf"), (dir / "res/fonts/main.ttf").string());
  // The .bak file beside it must not be picked.
  EXPECT_EQ(Resources::filePath("other/data"), (dir / "res/other/data.csv").string());
}

TEST_F(BuiltInResources, TemplatesAreCachedUntilTheRootChanges) {
  auto level = Resources::loadTemplate("Prefabs/Levels/pvp/Level1");
  ASSERT_TRUE(level);
  EXPECT_EQ(level->name(), "Level1");
  // Compares pointers: the second load has to return the same object, not an equal copy.
  EXPECT_EQ(Resources::loadTemplate("Prefabs/Levels/pvp/Level1"), level);
  EXPECT_EQ(Resources::loadTemplate("xml/skin"), nullptr);  // not JSON

  // The same path under a second root holds another name, so a cache that survived setRoot would
  // still answer "Level1".
  write("second/Prefabs/Levels/pvp/Level1.json", R"({"name": "Other"})");
  Resources::setRoot((dir / "second").string());
  auto other = Resources::loadTemplate("Prefabs/Levels/pvp/Level1");
  ASSERT_TRUE(other);
  EXPECT_EQ(other->name(), "Other");
  // The second root has no xml folder, so text lookups must have left the first root too.
  EXPECT_EQ(Resources::loadText("xml/skin"), std::nullopt);
}

TEST_F(BuiltInResources, BrokenTemplateLogsOnce) {
  EXPECT_EQ(Resources::loadTemplate("Prefabs/Broken"), nullptr);
  EXPECT_EQ(Resources::loadTemplate("Prefabs/Broken"), nullptr);
  // Two failed loads, one line: the second call must not report the failure again.
  EXPECT_EQ(errors.size(), 1u);
  // loadText does not parse, so the broken file is still returned as it is.
  EXPECT_EQ(Resources::loadText("Prefabs/Broken"), R"({"name": )");
}

// A program started in a data folder, wherever it was moved, finds the resources in it.
class DefaultResourcesRoot : public testing::AssetsTest {};

TEST_F(DefaultResourcesRoot, IsTheResourcesFolderOfTheWorkingFolder) {
  write("resources/xml/probe.xml", "<probe/>");
  // The working folder belongs to the whole process. It is changed just for the lookup, because
  // the default root is found relative to it, and put back before the check.
  auto before = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  auto text = Resources::loadText("xml/probe");
  std::filesystem::current_path(before);
  EXPECT_EQ(text, "<probe/>");
}

}  // namespace
}  // namespace fl
