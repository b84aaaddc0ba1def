#pragma once
// ColliderPointerSystem: pointer presses on colliders, a System at Stage::Pointer.
//
// When the primary pointer is pressed this frame over a collider, every component of the
// topmost collider's node (PhysicsWorld::overlapPoint order) gets onPointerDown(); when that
// press is released, wherever the pointer is then, the same node gets onPointerUp(). Presses
// over the UI (the veto hook) or over no collider start nothing. Callbacks reach components
// enabled or not, while the node is active.
#include <functional>

#include "engine/core/math.h"
#include "engine/core/world.h"

namespace fl {

class PhysicsWorld;

class ColliderPointerSystem : public System {
 public:
  /// Screen pixels (origin bottom left) to world units; the camera provides it.
  using ScreenToWorld = std::function<Vec2(Vec2 screenPixels)>;
  /// True when the UI takes the pointer at that screen position.
  using PointerOverUi = std::function<bool(Vec2 screenPixels)>;

  ColliderPointerSystem(World& world, PhysicsWorld& physics);

  /// Default: identity (one pixel is one world unit).
  void setScreenToWorld(ScreenToWorld convert);
  /// Default: never over UI.
  void setPointerOverUi(PointerOverUi overUi);
  /// The node holding the current press, or null.
  Node* pressedNode() const { return pressed_.get(); }

  void step(const FrameClock& clock) override;
  void onNodeDestroyed(Node* node) override;

 private:
  World& world_;
  PhysicsWorld& physics_;
  ScreenToWorld screenToWorld_;
  PointerOverUi overUi_;
  Ref<Node> pressed_;
};

}  // namespace fl
