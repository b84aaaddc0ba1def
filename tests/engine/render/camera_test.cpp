/*
 * Checks how a camera maps screen pixels to world units and back, how much it shows, and which
 * camera counts as the main one. The orthographic size is half the view's height in units, and
 * screen y grows upwards from the bottom. Conversions take a screen size as arguments or fall back
 * on the one set in the application, and the tests cover both ways.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/platform/application.h"

namespace fl::test {
namespace {

class Cameras : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so no camera is left over from an earlier one
  // and Camera::main() starts out null.
  World world;
  Camera* make(const char* name, Vec3 at, float size = 5, Node* parent = nullptr) {
    Node* n = Node::create(name, parent);
    n->setPosition(at);
    auto* c = n->addComponent<Camera>();
    c->setOrthographicSize(size);
    return c;
  }
};

TEST_F(Cameras, ScreenAndWorldConvertAtSeveralScreenSizes) {
  Camera* cam = make("Main Camera", {1, 2, -10}, 5);
  struct Case {
    int w, h;
    Vec2 screen;
    Vec2 world;
  } cases[] = {
      // 1920 px over 10 units: 192 px a unit; centre of the screen is the camera.
      {1080, 1920, {540, 960}, {1, 2}},
      {1080, 1920, {0, 0}, {1 - 540 / 192.f, 2 - 5}},
      {1080, 1920, {1080, 1920}, {1 + 540 / 192.f, 7}},
      // Same height in units whatever the width: a wider screen shows more world sideways.
      {720, 1280, {720, 640}, {1 + 360 / 128.f, 2}},
      {1080, 2340, {540, 2340}, {1, 7}},
      {500, 500, {0, 250}, {-4, 2}},
  };
  // Both directions are checked against the table and not just against each other, since two
  // matching errors would cancel in a round trip. In the square case 500 px span 10 units, so the
  // left edge is 250 / 50 = 5 units from x = 1, at -4.
  for (auto& c : cases) {
    Vec3 w = cam->screenToWorld(c.screen, c.w, c.h);
    EXPECT_NEAR(w.x, c.world.x, 1e-4) << c.w << "x" << c.h;
    EXPECT_NEAR(w.y, c.world.y, 1e-4) << c.w << "x" << c.h;
    EXPECT_FLOAT_EQ(w.z, -10) << "z is the camera's";
    Vec2 back = cam->worldToScreen(Vec3{c.world.x, c.world.y, 0}, c.w, c.h);
    EXPECT_NEAR(back.x, c.screen.x, 1e-2);
    EXPECT_NEAR(back.y, c.screen.y, 1e-2);
  }
}

TEST_F(Cameras, AMinimumWidthShowsMoreHeightOnNarrowerScreensOnly) {
  Camera* cam = make("Main Camera", {0, 0, -10}, 9.6f);
  // The half height becomes the larger of the set size and what the width demands, 5.4 * h / w. At
  // 1080x2340 that is 11.7, above 9.6; at 1536x2048 it is 7.2, so 9.6 stays.
  cam->setMinimumWidth(10.8f);
  struct Case {
    int w, h;
    float halfHeight;
  } cases[] = {
      {1080, 1920, 9.6f},   // the design: as set
      {1080, 2340, 11.7f},  // taller: 10.8 across, more height
      {1080, 2520, 12.6f},
      {1536, 2048, 9.6f},  // wider: the height stays, more width shows
  };
  for (auto& k : cases) {
    EXPECT_NEAR(cam->viewHalfHeight(k.w, k.h), k.halfHeight, 1e-4) << k.w << "x" << k.h;
    // The world's left edge of the design is at the screen's left edge or inside it.
    float left = cam->worldToScreen({-5.4f, 0, 0}, k.w, k.h).x;
    EXPECT_GE(left, -0.01f) << k.w << "x" << k.h;
  }
  application::setScreenSize(1080, 2340);
  EXPECT_NEAR(cam->viewSize().x, 10.8f, 1e-3);
  EXPECT_NEAR(cam->viewSize().y, 23.4f, 1e-3);
}

TEST_F(Cameras, TheApplicationScreenSizeIsUsedByDefault) {
  Camera* cam = make("Cam", {0, 0, -10}, 2);
  application::setScreenSize(400, 800);
  // 800 px over 4 units make 200 px a unit, counted from the screen's centre at (200, 400).
  Vec2 s = cam->worldToScreen(Vec3{1, 1, 0});
  EXPECT_NEAR(s.x, 200 + 200, 1e-3);
  EXPECT_NEAR(s.y, 400 + 200, 1e-3);
  Vec3 w = cam->screenToWorld({0, 800});
  EXPECT_NEAR(w.x, -1, 1e-4);
  EXPECT_NEAR(w.y, 2, 1e-4);
}

TEST_F(Cameras, MainIsTheFirstEnabledCameraInHierarchyOrder) {
  EXPECT_EQ(Camera::main(), nullptr);
  Node* holder = Node::create("Holder");
  Camera* late = make("Late", {}, 5);
  Camera* nested = make("Nested", {}, 5, holder);  // under the first root
  EXPECT_EQ(Camera::main(), nested) << "depth-first order, not creation order";
  nested->setEnabled(false);
  EXPECT_EQ(Camera::main(), late);
  nested->setEnabled(true);
  holder->setActive(false);
  EXPECT_EQ(Camera::main(), late) << "an inactive node's camera is not main";
  // The holder is still inactive here, so once the late camera is gone neither of the two can be
  // main.
  Node::destroy(late->node());
  world.step(1 / 60.f);
  EXPECT_EQ(Camera::main(), nullptr);
  holder->setActive(true);
  EXPECT_EQ(Camera::main(), nested);
}

TEST_F(Cameras, ASizeNotAboveZeroIsRefused) {
  Camera* cam = make("Cam", {}, 3);
  // NaN compares false with everything, so a guard written as size <= 0 would let it through; it
  // needs its own case.
  for (float bad : {0.f, -1.f, std::nanf("")}) {
    cam->setOrthographicSize(bad);
    EXPECT_EQ(cam->orthographicSize(), 3);
  }
}

}  // namespace
}  // namespace fl::test
