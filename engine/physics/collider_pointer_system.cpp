/*
 * Turns the pointer's press and release into calls on the components of the node under it. A press
 * must pass the UI veto, is converted to world units and then picks a collider, whose node stays
 * in pressed_ until release or destruction.
 */
#include "engine/physics/collider_pointer_system.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_world.h"

namespace fl {

namespace {

void callAll(const Ref<Node>& target, bool down) {
  if (!target || !target->activeInHierarchy()) return;
  // Copied first because a callback may add or remove components. target may refer to pressed_,
  // which onNodeDestroyed() can empty midway, hence the check before each call.
  std::vector<Ref<Component>> receivers;
  for (auto& c : target->components()) receivers.emplace_back(c.get());
  for (auto& r : receivers) {
    if (!target || !target->activeInHierarchy()) return;
    if (Component* c = r.get()) down ? c->onPointerDown() : c->onPointerUp();
  }
}

}  // namespace

ColliderPointerSystem::ColliderPointerSystem(World& world, PhysicsWorld& physics)
    : world_(world), physics_(physics) {}

void ColliderPointerSystem::setScreenToWorld(ScreenToWorld convert) {
  screenToWorld_ = std::move(convert);
}

void ColliderPointerSystem::setPointerOverUi(PointerOverUi overUi) {
  overUi_ = std::move(overUi);
}

void ColliderPointerSystem::step(const FrameClock&) {
  const PointerState& p = world_.pointer();
  if (p.pressedThisFrame && !(overUi_ && overUi_(p.screenPosition))) {
    Vec2 at = screenToWorld_ ? screenToWorld_(p.screenPosition) : p.screenPosition;
    if (!std::isfinite(at.x) || !std::isfinite(at.y)) {
      log::error("Pointer: the screen-to-world conversion gave a point that is not finite");
    } else if (Collider2D* top = physics_.overlapPoint(at)) {
      pressed_ = top->node();
      callAll(pressed_, true);
    }
  }
  if (p.releasedThisFrame) {
    // Taken out before the callbacks, so pressedNode() is already null in onPointerUp().
    Ref<Node> n = pressed_;
    pressed_.reset();
    callAll(n, false);
  }
}

void ColliderPointerSystem::onNodeDestroyed(Node* node) {
  if (pressed_.get() == node) pressed_.reset();
}

}  // namespace fl
