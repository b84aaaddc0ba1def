// The game finds its data folder beside the program however the program was laid out.
#include "app/game_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "tests/support/case_name.h"

namespace fl::app {
namespace {

namespace fs = std::filesystem;

class GameData : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() /
           fl::test::folderSafe("flushline-gamedata-" + std::to_string(::getpid()) + "-" +
                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    fs::create_directories(root / "elsewhere");
    before = fs::current_path();
    fs::current_path(root / "elsewhere");  // a working folder without data
    oldSink = log::setSink([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Error) errors.emplace_back(line);
    });
  }
  void TearDown() override {
    log::setSink(oldSink);
    fs::current_path(before);
    fs::remove_all(root);
  }
  void scene(const fs::path& folder) {
    fs::create_directories(root / folder / "scenes");
    std::ofstream(root / folder / "scenes" / "start.json") << "{}";
  }
  fs::path root, before;
  log::Sink oldSink;
  std::vector<std::string> errors;
};

TEST_F(GameData, IsFoundBesideTheProgramInEachLayout) {
  struct Case {
    const char* name;
    const char* dataAt;    // where the first scene lies, under the root
    const char* program;   // the program's file, under the root
    const char* expected;  // the data folder found, under the root; "" for none
  };
  const Case cases[] = {
      {"install", "pre/share/flushline", "pre/bin/flushline", "pre/share/flushline"},
      {"build tree", "build", "build/app/flushline", "build"},
      {"beside", "flat", "flat/flushline", "flat"},
      {"other product's share", "pre/share/other", "pre/bin/flushline", ""},
      {"none", "nothing/here", "bare/bin/flushline", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    scene(c.dataAt);
    errors.clear();
    std::string found = findGameData("", root / c.program, "flushline");
    if (*c.expected) {
      EXPECT_EQ(fs::path(found), (root / c.expected).lexically_normal());
      EXPECT_TRUE(errors.empty());
    } else {
      EXPECT_EQ(found, "");
      EXPECT_EQ(errors.size(), 1u);
    }
    fs::remove_all(root / fs::path(c.dataAt).begin()->string());
  }
}

TEST_F(GameData, AGivenFolderWinsAndMustHoldTheFirstScene) {
  scene("pre/share/flushline");
  scene("chosen");
  std::string found =
      findGameData((root / "chosen").string(), root / "pre/bin/flushline", "flushline");
  EXPECT_EQ(fs::path(found), root / "chosen");
  EXPECT_TRUE(errors.empty());

  found = findGameData((root / "empty").string(), root / "pre/bin/flushline", "flushline");
  EXPECT_EQ(found, "") << "no fallback to the install when the given folder is wrong";
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(GameData, ARelativeFolderIsMadeAbsolute) {
  // The game may change its working folder later; the data folder must not move with it.
  scene("elsewhere/rel");
  std::string found = findGameData("rel", root / "bin/flushline", "flushline");
  EXPECT_EQ(fs::path(found), root / "elsewhere/rel");
  EXPECT_EQ(firstScenePath(found), (root / "elsewhere/rel/scenes/start.json").string());
}

}  // namespace
}  // namespace fl::app
