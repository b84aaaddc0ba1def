#pragma once
// PhysicsWorld: the 2D simulation, a System at Stage::Physics.
//
// Each frame it accumulates the scaled frame time and runs 0..n fixed steps of 1/60 s (a frame
// longer than 0.25 s counts as 0.25 s). Before each step it takes in new, changed and removed
// bodies and colliders and moves every body whose node was moved by code or a tween (static,
// kinematic, frozen dynamic and plain dynamic alike) to the node. After each step dynamic and
// kinematic bodies write their pose back to their nodes, then the contacts that began or ended
// during the step are delivered (see Collider2D). Contacts need at least one dynamic body; a
// dynamic body with frozen axes counts. A callback that changes bodies or colliders takes effect
// at the next step. Bodies never sleep.
//
// Queries see the scene as it stands (pending changes are taken in first).
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world.h"

namespace fl {

class Body2D;
class Collider2D;

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Node* node = nullptr;
  /// World point where the ray enters the shape (the origin when it starts inside).
  Vec2 point;
  /// Surface normal there (zero when the ray starts inside).
  Vec2 normal;
  /// World units from the origin (0 when the ray starts inside).
  float distance = 0;
};

/// A collider met by a swept body (PhysicsWorld::sweepBody).
struct SweepHit2D {
  Collider2D* collider = nullptr;  ///< the collider met
  Node* node = nullptr;            ///< its node
  Collider2D* own = nullptr;       ///< the swept body's collider that meets it
  Vec2 point;                      ///< world point where they first touch
  float fraction = 0;              ///< 0 at `from` to 1 at `to`
  bool overlapsAtEnd = false;      ///< they still overlap with the body at `to`
};

class PhysicsWorld : public System {
 public:
  /// One physics step, in seconds.
  static constexpr float kStep = 1.0f / 60.0f;
  /// The longest frame time simulated in one frame, in seconds.
  static constexpr float kMaxFrameTime = 0.25f;

  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  /// Adds a PhysicsWorld (Stage::Physics) and a ColliderPointerSystem (Stage::Pointer) to
  /// `world`, registers the physics component types for scene data and takes in the bodies and
  /// colliders already enabled. Installing twice returns the first one.
  static PhysicsWorld* install(World& world);
  /// The physics world of the current World, or null.
  static PhysicsWorld* current();

  void step(const FrameClock& clock) override;
  void onNodeDestroyed(Node* node) override;

  /// Metres per second squared; (0, -9.81) by default.
  Vec2 gravity() const;
  void setGravity(Vec2 gravity);

  /// Where a node is drawn in the stack (higher is on top); used to order point queries. The
  /// default gives 0 for every node.
  void setSortingOrderProvider(std::function<int(Node*)> provider);
  int sortingOrder(Node* node) const;

  /// Every collider the ray meets within `distance`, nearest first. A zero direction lists
  /// every collider at `origin` (as overlapPointAll). Triggers are included.
  std::vector<RaycastHit2D> raycastAll(Vec2 origin, Vec2 direction, float distance);
  /// The nearest hit (for a zero direction, the topmost collider at `origin`).
  std::optional<RaycastHit2D> raycast(Vec2 origin, Vec2 direction, float distance);
  /// Colliders whose area contains the world point: drawn on top first (higher sorting order),
  /// ties by creation order, newest first. Edges have no area and are never listed.
  std::vector<Collider2D*> overlapPointAll(Vec2 point);
  /// The first of overlapPointAll, or null.
  Collider2D* overlapPoint(Vec2 point);

  /// Every collider that the colliders of `body` meet while its node goes in a straight line
  /// from the world point `from` to `to` (its rotation kept), nearest first, once each. The
  /// body's own colliders and those it already overlaps at `from` are left out; triggers are
  /// included. For moves by code that may jump past thin colliders between two steps.
  std::vector<SweepHit2D> sweepBody(Body2D* body, Vec2 from, Vec2 to);

  /// Bodies in the simulation, implicit static bodies of lone colliders included.
  size_t bodyCount();

  // Used by the components.
  void track(Body2D* body);
  void untrack(Body2D* body);
  void track(Collider2D* collider);
  void untrack(Collider2D* collider);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

/// Registers Body2D and the collider types with the component registry (install does this).
void registerPhysicsComponents();

}  // namespace fl
