#pragma once
// Test support: the booted game (booted_game.h) as a GoogleTest fixture. Each test has its own
// settings folder, which starts empty as on a first run: a test stores what it needs (sign-in
// days, sound, levels) before boot(). The including test target links flushline_app (and
// depends on the bundles being built).
#include <gtest/gtest.h>

#include <string>

#include "tests/support/booted_game.h"

namespace fl::test {

class GameWorldTest : public ::testing::Test, public BootedGame {
 protected:
  GameWorldTest() : BootedGame(folderName(), /*signedIn=*/false) {}

  /// Loads the first scene and starts the game root (one frame); fails the test without it.
  void boot() { ASSERT_TRUE(BootedGame::boot()); }

 private:
  static std::string folderName() {
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string("flushline-game-") + info->test_suite_name() + "-" + info->name();
  }
};

}  // namespace fl::test
