#pragma once
// A world with physics installed, helpers to build bodies and colliders, and a component that
// writes every contact and pointer callback it receives into a journal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/body_2d.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/collider_pointer_system.h"
#include "engine/physics/edge_collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/polygon_collider_2d.h"

namespace fl::test {

inline std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

/// Journals "<node>.<callback>:<other>", e.g. "Box.collisionEnter:Ground".
class ContactRecorder : public Component {
  FL_COMPONENT(ContactRecorder)
  void onCollisionEnter(Node* o) override { add("collisionEnter", o); }
  void onCollisionExit(Node* o) override { add("collisionExit", o); }
  void onTriggerEnter(Node* o) override { add("triggerEnter", o); }
  void onTriggerExit(Node* o) override { add("triggerExit", o); }
  void onPointerDown() override { journal().push_back(node()->name() + ".pointerDown"); }
  void onPointerUp() override { journal().push_back(node()->name() + ".pointerUp"); }

 private:
  void add(const char* what, Node* other) {
    journal().push_back(node()->name() + "." + what + ":" + (other ? other->name() : "null"));
  }
};

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    journal().clear();
    physics = PhysicsWorld::install(world);
    pointer = world.system<ColliderPointerSystem>();
    errors.clear();
    oldSink = log::setSink([this](LogLevel l, std::string_view s) {
      if (l == LogLevel::Error) errors.emplace_back(s);
    });
  }
  void TearDown() override { log::setSink(oldSink); }

  void frames(int n) {
    for (int i = 0; i < n; ++i) world.step(FrameClock::kFixedStep);
  }

  /// A node at `at` carrying a box collider of `size`, and a recorder.
  Node* box(const std::string& name, Vec2 at, Vec2 size, Node* parent = nullptr) {
    Node* n = Node::create(name, parent);
    n->setPosition(at);
    n->addComponent<BoxCollider2D>()->setSize(size);
    n->addComponent<ContactRecorder>();
    return n;
  }
  /// A box with a dynamic body.
  Node* dynamicBox(const std::string& name, Vec2 at, Vec2 size = {1, 1}) {
    Node* n = box(name, at, size);
    n->addComponent<Body2D>();
    return n;
  }
  static Body2D* body(Node* n) { return n->getComponent<Body2D>(); }

  World world;
  PhysicsWorld* physics = nullptr;
  ColliderPointerSystem* pointer = nullptr;
  std::vector<std::string> errors;
  log::Sink oldSink;
};

using Lines = std::vector<std::string>;

}  // namespace fl::test
