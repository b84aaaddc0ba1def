#pragma once
// A world with one node, stepped by whole frames, and a log catcher.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/tween/tween_system.h"

namespace fl::test {

class TweenTest : public ::testing::Test {
 protected:
  TweenTest() {
    previousSink_ =
        log::setSink([this](LogLevel, std::string_view line) { logged.emplace_back(line); });
  }
  ~TweenTest() override { log::setSink(previousSink_); }

  /// Steps `n` frames of `dt` seconds (a quarter second unless told: exact in binary).
  void frames(int n, float dt = 0.25f) {
    for (int i = 0; i < n; ++i) world.step(dt);
  }
  TweenSystem& tweens() { return TweenSystem::of(world); }

  World world;
  Node* node = Node::create("Mover");
  std::vector<std::string> logged;

 private:
  log::Sink previousSink_;
};

}  // namespace fl::test
