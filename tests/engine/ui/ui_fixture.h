#pragma once
// A world with a 1080 x 1920 screen (one pixel per canvas unit) and a root canvas.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/platform/application.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_input.h"

namespace fl::test {

class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    application::setScreenSize(1080, 1920);
    canvas = Node::create("Canvas")->addComponent<Canvas>();
    ui::install(world);
  }
  /// A node with a RectTransform of that size at an anchored position (centre anchors).
  Node* box(const char* name, Vec2 at, Vec2 size, Node* parent = nullptr) {
    Node* n = Node::create(name, parent ? parent : canvas->node());
    auto* rt = n->addComponent<RectTransform>();
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(at);
    return n;
  }
  Image* image(const char* name, Vec2 at, Vec2 size, Node* parent = nullptr) {
    return box(name, at, size, parent)->addComponent<Image>();
  }
  /// One frame with the pointer in that state at the screen position.
  void frame(bool pressed, bool held, bool released, Vec2 at) {
    world.pointer() = {pressed, held, released, at};
    world.step(1 / 60.f);
  }
  /// A tap, then the finger stays up long enough that the next tap is not a double tap's
  /// second (ui::kPressGuardSeconds).
  void tap(Vec2 at) {
    frame(true, true, false, at);
    frame(false, false, true, at);
    wait(ui::kPressGuardSeconds);
  }
  /// Steps 1/60 s frames with the pointer up until `seconds` have passed.
  void wait(double seconds) {
    world.pointer() = {};
    for (double t = 0; t < seconds; t += 1 / 60.0) world.step(1 / 60.f);
  }

  World world;
  Canvas* canvas = nullptr;
};

}  // namespace fl::test
