#pragma once
// A world with physics, a camera and a four-coloured test picture, and helpers that build
// sliceable nodes and drive the pointer.
//
// Screen: 200 x 400 pixels; the camera at the origin shows 10 units of height, so 40 pixels a
// unit and world (0, 0) at pixel (100, 200).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/body_2d.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/polygon_collider_2d.h"
#include "engine/platform/application.h"
#include "engine/render/bitmap.h"
#include "engine/render/camera.h"
#include "engine/render/png.h"
#include "engine/render/sprite_library.h"
#include "engine/render/sprite_renderer.h"
#include "engine/slicer/polygon_math.h"
#include "engine/slicer/sliceable.h"
#include "engine/slicer/slicer_components.h"
#include "tests/support/finger.h"

namespace fl::test {

inline constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kYellow{1, 1, 0, 1},
    kBack{0, 0, 0, 1};

/// PNG bytes of a w x h picture: top left red, top right green, bottom left blue, bottom right
/// yellow.
inline std::string quadrantsPng(int w, int h) {
  Bitmap b(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      bool left = x < w / 2, top = y < h / 2;
      b.setPixel(x, y, top ? (left ? kRed : kGreen) : (left ? kBlue : kYellow));
    }
  return png::encode(b);
}

/// A game-side component: copied with its node, counts its onEnable calls.
class Marker : public Component {
  FL_COMPONENT(Marker)
  void onEnable() override { ++enables; }
  int value = 0;
  int enables = 0;
};

class SlicerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    registerSlicerComponents();
    physics = PhysicsWorld::install(world);
    application::setScreenSize(200, 400);
    auto* cam = Node::create("Main Camera")->addComponent<Camera>();
    cam->node()->setPosition({0, 0, -10});
    cam->setBackgroundColor(kBack);
    // 100 x 100 pixels at 50 a unit: 2 x 2 units, pivot at the centre.
    SpriteLibrary::global().addPng("quadrants", quadrantsPng(100, 100), {0.5f, 0.5f}, 50);
    oldSink = log::setSink([this](LogLevel l, std::string_view s) {
      if (l == LogLevel::Error) errors.emplace_back(s);
    });
  }
  void TearDown() override {
    log::setSink(oldSink);
    SpriteLibrary::global().clear();
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step(FrameClock::kFixedStep);
  }

  /// A hanging (gravity scale 0) dynamic node with the picture, a collider of `size` and a
  /// Sliceable.
  Node* sliceableBox(const std::string& name, Vec2 at, Vec2 size = {2, 2}, Node* parent = nullptr) {
    Node* n = bare(name, at, parent);
    n->addComponent<BoxCollider2D>()->setSize(size);
    n->addComponent<Sliceable>();
    return n;
  }
  Node* sliceablePolygon(const std::string& name, Vec2 at, std::vector<Vec2> points) {
    Node* n = bare(name, at, nullptr);
    n->addComponent<PolygonCollider2D>()->setPoints(std::move(points));
    n->addComponent<Sliceable>();
    return n;
  }
  Node* bare(const std::string& name, Vec2 at, Node* parent) {
    Node* n = Node::create(name, parent);
    n->setPosition(at);
    n->addComponent<SpriteRenderer>()->setSprite("quadrants");
    n->addComponent<Body2D>()->setGravityScale(0);
    return n;
  }

  /// One frame with the pointer at `screen` pixels.
  void pointerFrame(Vec2 screen, bool pressed, bool released) {
    Finger(world).frame(screen, pressed, released);
  }
  /// World units to screen pixels of the test camera.
  static Vec2 px(Vec2 world) { return {100 + world.x * 40, 200 + world.y * 40}; }
  /// Press at `from`, drag through the middle, release at `to` (world units).
  void swipe(Vec2 from, Vec2 to) {
    pointerFrame(px(from), true, false);
    pointerFrame(px((from + to) * 0.5f), false, false);
    pointerFrame(px(to), false, true);
  }

  static float area(const std::vector<Vec2>& outline) {
    return std::fabs(polygon::signedArea(outline));
  }

  World world;
  PhysicsWorld* physics = nullptr;
  std::vector<std::string> errors;
  log::Sink oldSink;
};

/// Points equal within `tolerance`, in any order and starting point.
inline ::testing::AssertionResult sameOutline(std::vector<Vec2> got, std::vector<Vec2> want,
                                              float tolerance = 1e-4f) {
  auto key = [](Vec2 a, Vec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; };
  auto print = [](const std::vector<Vec2>& v) {
    std::string s;
    for (Vec2 p : v) s += "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") ";
    return s;
  };
  std::string g = print(got), w = print(want);
  if (got.size() != want.size())
    return ::testing::AssertionFailure() << "got " << g << "want " << w;
  for (auto& p : got)
    p = {std::round(p.x / tolerance) * tolerance, std::round(p.y / tolerance) * tolerance};
  for (auto& p : want)
    p = {std::round(p.x / tolerance) * tolerance, std::round(p.y / tolerance) * tolerance};
  std::sort(got.begin(), got.end(), key);
  std::sort(want.begin(), want.end(), key);
  for (size_t i = 0; i < got.size(); ++i)
    if ((got[i] - want[i]).length() > tolerance * 2)
      return ::testing::AssertionFailure() << "got " << g << "want " << w;
  return ::testing::AssertionSuccess();
}

}  // namespace fl::test
